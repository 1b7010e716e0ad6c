#include "commands/ModelCommand.h"

const std::vector<CommandMaker>& animationCommands() {
    static const std::vector<CommandMaker> commands;
    return commands;
}
