// tests/gui/gui/ScriptedWindow.h
//
// The main window with its file dialogs and message boxes answered from queues, so that a test
// runs a file command to its end without a person. Every dialog and box is recorded as asked.
#pragma once

#include "gui/miniVarnWindow.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace kelo::test {

class ScriptedWindow : public miniVarnWindow {
public:
    using BoxKind = miniVarnWindow::BoxKind;
    // A message box as the window asked for it.
    struct Box {
        BoxKind kind;
        std::string caption;
        std::string text;
    };
    // A file dialog as the window asked for it; the background dialog has the title "background".
    struct FileAsk {
        std::string title;
        std::string patterns;
        std::string startDirectory;
    };

    explicit ScriptedWindow(FX::FXApp* application) : miniVarnWindow(application) {}

    bool realDialogs = false;   // the program's own dialogs, driven with xdotool
    // A file answer of "" cancels the dialog; error and warning boxes are acknowledged without
    // an answer.
    std::deque<std::string> fileAnswers;
    std::deque<FX::FXuint> boxAnswers;
    std::vector<FileAsk> fileAsks;
    std::vector<Box> boxes;
    std::vector<FX::FXSelector> commands;   // the ids of the commands the window was sent

    std::vector<Box> boxesOf(BoxKind kind) const {
        std::vector<Box> found;
        for (const Box& b : boxes)
            if (b.kind == kind) found.push_back(b);
        return found;
    }

    long handle(FX::FXObject* sender, FX::FXSelector sel, void* data) override {
        if (FXSELTYPE(sel) == FX::SEL_COMMAND) commands.push_back(FXSELID(sel));
        return miniVarnWindow::handle(sender, sel, data);
    }

protected:
    bool askFileName(const FX::FXString& title, const FX::FXString& patterns,
                     const FX::FXString& start, FX::FXString& file) override {
        fileAsks.push_back({title.text(), patterns.text(), start.text()});
        if (realDialogs) return miniVarnWindow::askFileName(title, patterns, start, file);
        return answerFile(file);
    }
    bool askBackgroundFile(const FX::FXString& start, FX::FXString& file) override {
        fileAsks.push_back({"background", "*.gif", start.text()});
        if (realDialogs) return miniVarnWindow::askBackgroundFile(start, file);
        return answerFile(file);
    }
    FX::FXuint messageBox(BoxKind kind, FX::FXuint buttons, const FX::FXString& caption,
                          const FX::FXString& text) override {
        boxes.push_back({kind, caption.text(), text.text()});
        if (realDialogs) return miniVarnWindow::messageBox(kind, buttons, caption, text);
        if (kind != BoxKind::question) return FX::MBOX_CLICKED_OK;
        if (boxAnswers.empty()) {
            ADD_FAILURE() << "unexpected question " << text.text();
            return FX::MBOX_CLICKED_CANCEL;
        }
        const FX::FXuint answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }

private:
    bool answerFile(FX::FXString& file) {
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog " << fileAsks.back().title;
            return false;
        }
        const std::string answer = fileAnswers.front();
        fileAnswers.pop_front();
        if (answer.empty()) return false;
        file = answer.c_str();
        return true;
    }
};

}  // namespace kelo::test
