#pragma once

#include "platform/data/field.h"
#include "platform/ui/bevel.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "platform/ui/tool_bar.h"

#include <QStringList>

// The root of the library's windows: a fixed-size window with the white tool
// band at the top, into which descendants put their tool buttons, and Enter
// moving on to the next field.
class TCF_Global_Form7 : public ph::Form {
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget* AOwner = nullptr);

    // Object names are the component names (see the README's glossary).
    ph::Panel* Panel_ToolBar = new ph::Panel(this);
    ph::Panel* Panel_TopToolBar = new ph::Panel(Panel_ToolBar);
    ph::ToolBar* toolBar = new ph::ToolBar(Panel_ToolBar);
    ph::Bevel* Bevel_Panel = new ph::Bevel(Panel_ToolBar);
    ph::Panel* Panel_Separator_1 = new ph::Panel(toolBar);
    ph::ToolSeparator* leadingSeparator = new ph::ToolSeparator(toolBar, 4);

    // Enter moves the focus to the next control in tab order, wrapping after
    // the last; in a data grid it selects the next column instead and still
    // reaches the grid. Every other character passes unchanged.
    void FormKeyPress(QObject* Sender, QChar& Key);

    // Sets the update flags of the named fields to exactly Flags and clears
    // their required marks, in list order; an unknown name stops with the
    // field-not-found error.
    static void SetFlagField(ph::FieldList& DataSet, const QStringList& Field, ph::ProviderFlags Flags);
    // Makes the named fields (exact names) the update key and takes every
    // other field out of the WHERE clause; unknown names are ignored.
    static void SetFlagKey(ph::FieldList& DataSet, const QStringList& Keys);
};
