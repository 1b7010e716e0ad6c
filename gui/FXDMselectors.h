// gui/FXDMselectors.h
//
// The rows of a property dialog: one selector per property descriptor, chosen by the
// descriptor's class. A selector binds its widgets to the value through toolkit data targets,
// so the widgets show the value at every GUI update and write what the user commits; after a
// committed change it tells the change handler, which redraws the drawing.
//
// Before editing: a selector only points at its descriptor. When the element goes, the dialog
// calls detach() first, after which the selector touches neither descriptor nor handler.
#pragma once

#include <fx.h>
#include <FXTranslator.h>   // not part of fx.h

#include <memory>
#include <vector>

class propChangeNotificationHandler;
class propDescrBase;
class propDescrCharPoi;
class propDescrDouble;
class propDescrEnumBase;
class propDescrInt;
class PropertyDescriptorCSTO_param;
class PropertyDescriptorCSTO_point;
class SymbolManager;
class FXDoubleDial;

class FXDMselectorBase : public FX::FXObject {
    FXDECLARE(FXDMselectorBase)
public:
    // Messages of the selector's data targets (and of the enum selector's options).
    enum { ID_VALUE = 1, ID_X, ID_Y, ID_OPTION, ID_LAST = ID_OPTION + 10000 };

    ~FXDMselectorBase() override;

    void setChangeHandler(propChangeNotificationHandler* handler) { handler_ = handler; }   // not owned
    virtual void reloadValue() {}   // copies the element's value into the edited one; base: nothing
    // Forgets descriptor and handler and unbinds the widgets: from now on nothing reads or
    // writes the element's values through this selector.
    virtual void detach();
    propDescrBase* descriptor() const { return descriptor_; }

    // How many selector changes are running now: a dialog must not be deleted under one.
    static int changesRunning();

protected:
    FXDMselectorBase() = default;
    FXDMselectorBase(FX::FXApp* application, propDescrBase* descriptor);

    // The descriptor's label through the application's translator, the class name as context.
    FX::FXString translatedLabel(const char* context) const;
    void tellHandler();   // propertyChanged of the handler, when there is one
    // A change through the solver must wait until the document's animation has stopped: while
    // one runs, the document says so, the field's application beeps, the edited value is
    // reloaded and true is returned.
    bool refusedWhileAnimating(SymbolManager* document, FX::FXWindow* field);
    // A data target owned by the selector, sending its commands to the selector with `sel`.
    template <class T> FX::FXDataTarget* bind(T& value, FX::FXSelector sel) {
        targets_.push_back(std::make_unique<FX::FXDataTarget>(value, this, sel));
        return targets_.back().get();
    }

    // Counts a change while it runs (see changesRunning).
    class ChangeScope {
    public:
        ChangeScope();
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;
    };

    propChangeNotificationHandler* handler_ = nullptr;
    propDescrBase* descriptor_ = nullptr;
    FX::FXTranslator* translator_ = nullptr;
    std::vector<std::unique_ptr<FX::FXDataTarget>> targets_;
};

// Label and option menu; the int variable holds the index of the chosen value.
class FXDMenumSelector : public FXDMselectorBase {
    FXDECLARE(FXDMenumSelector)
public:
    // The popup of the option menu belongs to popupOwner and is deleted with this selector.
    FXDMenumSelector(FX::FXComposite* parent, FX::FXWindow* popupOwner, propDescrEnumBase* descriptor);
    ~FXDMenumSelector() override;
    long onCmdOption(FX::FXObject*, FX::FXSelector sel, void*);
    FX::FXOptionMenu* optionMenu() const { return menu_; }

protected:
    FXDMenumSelector() = default;

private:
    FX::FXPopup* popup_ = nullptr;
    FX::FXOptionMenu* menu_ = nullptr;
    bool hasValues_ = false;
};

// Label and spinner on the descriptor's int.
class FXDMintSelector : public FXDMselectorBase {
    FXDECLARE(FXDMintSelector)
public:
    FXDMintSelector(FX::FXComposite* parent, propDescrInt* descriptor);
    long onCmdValue(FX::FXObject*, FX::FXSelector, void*);
    FX::FXSpinner* spinner() const { return spinner_; }

protected:
    FXDMintSelector() = default;

private:
    FX::FXSpinner* spinner_ = nullptr;
};

// Dial, real text field and label on the descriptor's double.
class FXDMdoubleSelector : public FXDMselectorBase {
    FXDECLARE(FXDMdoubleSelector)
public:
    FXDMdoubleSelector(FX::FXComposite* parent, propDescrDouble* descriptor);
    long onCmdValue(FX::FXObject*, FX::FXSelector, void*);
    FXDoubleDial* dial() const { return dial_; }
    FX::FXTextField* field() const { return field_; }

protected:
    FXDMdoubleSelector() = default;

private:
    FXDoubleDial* dial_ = nullptr;
    FX::FXTextField* field_ = nullptr;
    double accepted_ = 0.0;   // the last value taken: a typed infinity gives way to it
};

// Dial, real text field and label on a parameter, changed through the drawing's solver.
class FXDMCSTO_paramSelector : public FXDMselectorBase {
    FXDECLARE(FXDMCSTO_paramSelector)
public:
    FXDMCSTO_paramSelector(FX::FXComposite* parent, PropertyDescriptorCSTO_param* descriptor);
    void reloadValue() override;   // the parameter's value into the edited value, with a trace
    long onCmdValue(FX::FXObject*, FX::FXSelector, void*);
    FXDoubleDial* dial() const { return dial_; }
    FX::FXTextField* field() const { return field_; }

protected:
    FXDMCSTO_paramSelector() = default;

private:
    FXDoubleDial* dial_ = nullptr;
    FX::FXTextField* field_ = nullptr;
};

// Text fields for x and y and a label on a point, changed through the drawing's solver.
class FXDMCSTO_pointSelector : public FXDMselectorBase {
    FXDECLARE(FXDMCSTO_pointSelector)
public:
    FXDMCSTO_pointSelector(FX::FXComposite* parent, PropertyDescriptorCSTO_point* descriptor);
    void reloadValue() override;   // the point's position into the edited x and y
    long onCmdValue(FX::FXObject*, FX::FXSelector, void*);
    FX::FXTextField* xField() const { return xField_; }
    FX::FXTextField* yField() const { return yField_; }

protected:
    FXDMCSTO_pointSelector() = default;

private:
    FX::FXTextField* xField_ = nullptr;
    FX::FXTextField* yField_ = nullptr;
};

// Label and text field on a copy of the descriptor's text, written back when committed.
class FXDMcharPoiSelector : public FXDMselectorBase {
    FXDECLARE(FXDMcharPoiSelector)
public:
    FXDMcharPoiSelector(FX::FXComposite* parent, propDescrCharPoi* descriptor);
    long onCmdValue(FX::FXObject*, FX::FXSelector, void*);
    FX::FXTextField* field() const { return field_; }

protected:
    FXDMcharPoiSelector() = default;

private:
    FX::FXString text_;
    FX::FXTextField* field_ = nullptr;
};
