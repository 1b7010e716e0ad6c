// gui/helpCenter.h
//
// helpCenter: shows the HTML help pages of the main window's widgets in an outside viewer.
// Nothing here renders HTML; a page is handed to the desktop's opener, which is never waited for.
#pragma once

#include <string>

// How a request to show a page ended. A failure is the caller's to report (a status-line text);
// it never stops the program.
enum class HelpStart { started, pageMissing, openerFailed };

// The interface. Its own bodies only write a trace line, so it serves as a stand-alone help
// centre while debugging.
class helpCenter {
public:
    virtual ~helpCenter() = default;
    // Shows the page (a name relative to the HTML directory).
    virtual HelpStart showHtml(const std::string& page);
    // Closes the help viewer at program end.
    virtual void closeView();
    // The directory the page names are relative to; a prefix, so it ends with the separator.
    virtual void setHtmlDir(const std::string& directory);
};

// Opens pages with `xdg-open`, looked up on the absolute directories of PATH only, so that no
// program planted in the working directory is ever run.
class ScriptHelpCenter : public helpCenter {
public:
    // Writes its trace line, checks that the page exists and starts the opener with the one
    // argument directory + page (blanks, quotes and shell characters reach it unchanged). A name
    // that leads to a folder (an empty page gives the bare directory) shows the folder's general
    // page allg.html.
    HelpStart showHtml(const std::string& page) override;
    // A viewer the opener started cannot be closed from here: only the trace line is written.
    void closeView() override;
    void setHtmlDir(const std::string& directory) override { htmlDir_ = directory; }

    // The status-line text of a request that failed (plain English: it is not among the
    // translator's keys); empty for a page that was shown.
    std::string failureText(HelpStart result, const std::string& page) const;
    // The file a page name stands for: the HTML directory followed by the name, no separator added.
    std::string pagePath(const std::string& page) const { return htmlDir_ + page; }
    // The file the opener is given for a page name: its path, or allg.html in it when the path
    // is a folder.
    std::string shownFile(const std::string& page) const;

private:
    std::string htmlDir_;
};

// The one help centre of the process, made on the first call and destroyed at process exit.
ScriptHelpCenter* theHelpCenter();
