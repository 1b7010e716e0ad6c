// gui/FXComplexTreeList.h
//
// A tree list whose items may carry embedded widgets (children of the list that follow their
// rows through layout and scrolling and hide while their rows are out of view), and the item
// kinds: a check box bound to a 0/1 switch, and a row of name, value field and status label.
#pragma once

#include <fx.h>

class FXTextFieldWithData;

// A plain label; a class of its own so that the rows' labels can be told apart. In a complex
// tree list it hands the right button to the list.
class FXCnLabel : public FX::FXLabel {
    FXDECLARE(FXCnLabel)
public:
    FXCnLabel(FX::FXComposite* parent, const FX::FXString& text, FX::FXuint options = FX::LABEL_NORMAL,
              FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD);
    long onRightButton(FX::FXObject*, FX::FXSelector, void*);
protected:
    FXCnLabel() = default;
};

// The check button of a switch row; in a complex tree list it hands the right button to the list.
class FXCnCheckButton : public FX::FXCheckButton {
    FXDECLARE(FXCnCheckButton)
public:
    FXCnCheckButton(FX::FXComposite* parent, const FX::FXString& text);
    long onRightButton(FX::FXObject*, FX::FXSelector, void*);
protected:
    FXCnCheckButton() = default;
};

class FXComplexTreeItem : public FX::FXTreeItem {
    FXDECLARE(FXComplexTreeItem)
public:
    static constexpr FX::FXint kUnknownY = -999;

    virtual void moveBy(FX::FXint dx, FX::FXint dy);
    virtual FX::FXint getColumnWidth(int column) const;
    virtual void setColumnWidth(int column, FX::FXint width);
    virtual bool isShown() const;
    virtual void toggleShown();
    virtual void invalidatePosition();
    virtual void updateVisibility(FX::FXint offset, FX::FXint listHeight);
    virtual FX::FXString getItemText() const;
    virtual void refresh();
    virtual bool onItemKeyPress(FX::FXEvent* event);
    virtual bool onItemKeyRelease(FX::FXEvent* event);
    virtual void layoutWidgets();
    // Whether the widget is one of this item's embedded widgets.
    virtual bool holds(const FX::FXWindow* widget) const;

    FX::FXComposite* list() const { return list_; }
    FX::FXint itemX() const { return x; }
    FX::FXint itemY() const { return y; }
    void setItemPosition(FX::FXint nx, FX::FXint ny) { x = nx; y = ny; }

protected:
    FXComplexTreeItem() = default;
    FXComplexTreeItem(FX::FXComposite* list, const FX::FXString& text);
    // The list's content offset: rows are kept in content coordinates, widgets in the list's.
    FX::FXint offsetX() const;
    FX::FXint offsetY() const;

    FX::FXComposite* list_ = nullptr;
};

class FXComplexTreeList : public FX::FXTreeList {
    FXDECLARE(FXComplexTreeList)
public:
    FXComplexTreeList(FX::FXComposite* parent, FX::FXObject* target = nullptr,
                      FX::FXSelector selector = 0, FX::FXuint options = FX::TREELIST_NORMAL,
                      FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0);

    void layout() override;
    void moveContents(FX::FXint x, FX::FXint y) override;
    void markColumnsDirty() { columnsDirty_ = true; }
    void equalizeColumns();
    bool columnsDirty() const { return columnsDirty_; }
    // Makes the item holding the embedded widget the current one, so that the keys typed into
    // the widget reach it through the list; false when no item holds it.
    bool makeCurrentFor(const FX::FXWindow* widget);
    // A right-button press or release on an embedded widget, handed to the list it is embedded
    // in with the position in the list's coordinates: the server gives the button to the widget
    // under the pointer, and the list's menu is to open over its rows too. 0 when the widget's
    // parent is no complex tree list.
    static long handRightButtonToList(FX::FXWindow* widget, FX::FXSelector selector, void* event);

    // Every complex item of the tree, depth first, also those below closed branches.
    template <class Visit>
    void forEachComplexItem(Visit visit) const {
        forEachBelow(getFirstItem(), visit);
    }

    long onPaint(FX::FXObject*, FX::FXSelector, void*);
    long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
    long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);

protected:
    // For the class registry: a working list, parked in a hidden window of the application until
    // its owner reparents it (the toolkit cannot adopt a window made without a parent).
    FXComplexTreeList();
    // Positions from the tree, then the widgets placed and shown or hidden after them.
    void placeItems();

private:
    template <class Visit>
    static void forEachBelow(FX::FXTreeItem* item, Visit& visit) {
        for (; item; item = item->getNext()) {
            if (auto* complex = dynamic_cast<FXComplexTreeItem*>(item)) visit(complex);
            forEachBelow(item->getFirst(), visit);
        }
    }
    bool columnsDirty_ = false;
};

class FXLBoxCkbInt01 : public FXComplexTreeItem {
    FXDECLARE(FXLBoxCkbInt01)
public:
    FXLBoxCkbInt01(FX::FXComposite* list, int* value, int initial, const FX::FXString& text);
    ~FXLBoxCkbInt01() override;

    void moveBy(FX::FXint dx, FX::FXint dy) override;
    bool isShown() const override;
    void toggleShown() override;
    FX::FXString getItemText() const override;
    void refresh() override;
    bool onItemKeyPress(FX::FXEvent* event) override;
    bool onItemKeyRelease(FX::FXEvent* event) override;
    void layoutWidgets() override;
    FX::FXint getWidth(const FX::FXTreeList* list) const override;
    FX::FXint getHeight(const FX::FXTreeList* list) const override;
    void create() override;
    bool holds(const FX::FXWindow* widget) const override;

    FXCnCheckButton* button() const { return button_; }

protected:
    FXLBoxCkbInt01();
    void draw(const FX::FXTreeList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
              FX::FXint h) const override;

private:
    FXCnCheckButton* button_ = nullptr;
    FX::FXDataTarget target_;
};

class FXLBoxTFWithData : public FXComplexTreeItem {
    FXDECLARE(FXLBoxTFWithData)
public:
    FXLBoxTFWithData(FX::FXComposite* list, const FX::FXString& name, const FX::FXString& status);
    ~FXLBoxTFWithData() override;

    void computeSize(const FX::FXTreeList* list) const;
    void moveBy(FX::FXint dx, FX::FXint dy) override;
    FX::FXint getColumnWidth(int column) const override;
    void setColumnWidth(int column, FX::FXint width) override;
    bool isShown() const override;
    void toggleShown() override;
    FX::FXString getItemText() const override;
    void refresh() override;
    bool onItemKeyPress(FX::FXEvent* event) override;
    bool onItemKeyRelease(FX::FXEvent* event) override;
    void layoutWidgets() override;
    FX::FXint getWidth(const FX::FXTreeList* list) const override;
    FX::FXint getHeight(const FX::FXTreeList* list) const override;
    void setFocus(FX::FXbool focus) override;
    void create() override;
    bool holds(const FX::FXWindow* widget) const override;

    FXCnLabel* nameLabel() const { return name_; }
    FXTextFieldWithData* field() const { return field_; }
    FXCnLabel* statusLabel() const { return status_; }

    long onLabelClicked(FX::FXObject*, FX::FXSelector, void*);
    long onLabelReleased(FX::FXObject*, FX::FXSelector, void*);

protected:
    FXLBoxTFWithData();
    void draw(const FX::FXTreeList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
              FX::FXint h) const override;

private:
    bool handToField(FX::FXSelector type, FX::FXEvent* event, const char* trace);

    FXCnLabel* name_ = nullptr;
    FXTextFieldWithData* field_ = nullptr;
    FXCnLabel* status_ = nullptr;
    // The layout cache, refilled on every size request.
    mutable FX::FXint rowWidth_ = 0, rowHeight_ = 0, nameWidth_ = 40, statusWidth_ = 40;
    mutable bool cacheValid_ = false;
    FX::FXint imposedNameWidth_ = -1;
    bool focusing_ = false;
};
