#include "commands/ModelCommand.h"

const std::vector<CommandMaker>& planCommands() {
    static const std::vector<CommandMaker> commands;
    return commands;
}
