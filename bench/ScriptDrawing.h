// bench/ScriptDrawing.h
//
// ScriptDrawing: one drawing with its command interpreter, the solver's debug dumps off (they
// would print the whole network on every solve), for the benchmarks that run command scripts.
#pragma once

#include "commands/InternalSymbolCommander.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"

#include <string>

struct ScriptDrawing {
    SymbolManager* doc = new SymbolManager;
    InternalSymbolCommander* commander = new InternalSymbolCommander(doc);
    ScriptDrawing() {
        doc->solverContext()->DBG_B_DUMP_TRF = 0;
        doc->solverContext()->DBG_B_DUMP_NET = 0;
    }
    ~ScriptDrawing() {
        delete commander;
        delete doc;
    }
    ScriptDrawing(const ScriptDrawing&) = delete;
    ScriptDrawing& operator=(const ScriptDrawing&) = delete;
    // "LoadFile" of the file, through the interpreter's own operation.
    bool load(const std::string& file) {
        int code = 0;
        return commander->loadFile(code, file.c_str());
    }
};
