// gui/VarnTranslator.h
//
// VarnTranslator: turns every English interface text of the program, and the texts of the
// toolkit's own dialogs and status line, into the edition's language. A lookup matches only the
// whole text, tabs, ampersands and accelerators included; a text without an entry is shown as it
// is and leaves one "Not translated: " line on standard output.
#pragma once

#include <fx.h>
#include <FXTranslator.h>   // not part of fx.h

#include <string>
#include <vector>

class VarnTranslator : public FX::FXTranslator {
    FXDECLARE(VarnTranslator)
public:
    enum Language { English = 0, German = 1 };

    // Builds both dictionaries; the About text is composed with the application's name.
    VarnTranslator(FX::FXApp* application, int language);
    ~VarnTranslator() override;   // both dictionaries

    const FX::FXchar* tr(const FX::FXchar* context, const FX::FXchar* message,
                         const FX::FXchar* hint = nullptr) const override;

    int language() const { return language_; }
    // The edition of the application: the language of its translator, English without one.
    static int languageOf(const FX::FXApp* application);
    // Every key in the order the dictionaries are built, the two long ones last.
    const std::vector<std::string>& keys() const { return keys_; }
    // The entry of the key in the dictionary of the language; null when there is none.
    const char* lookup(int language, const char* key) const;

    // The English About text with the application's name in its place; the main window composes
    // its About box from the same function, so the key and the text cannot drift apart.
    static std::string aboutText(const char* applicationName);
    static const char* const kToolkitNotice;   // the English notice of the toolkit's About box

protected:
    VarnTranslator();   // for the class registry

private:
    int language_ = English;
    FX::FXStringDict* english_ = nullptr;
    FX::FXStringDict* german_ = nullptr;
    std::vector<std::string> keys_;
};
