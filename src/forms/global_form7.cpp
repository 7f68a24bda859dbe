/*
 * Builds a fixed-size dialog with a tool band at its top and turns Enter into a step to the next
 * control or grid column. The constructor lays out the band, puts a separator and a white
 * one-pixel panel in it as the first items, and then routes the form's key presses to the Enter
 * handler. Two static helpers, which use no state of the form, set the update flags of a data
 * set's fields.
 */
#include "forms/global_form7.h"

#include "platform/core/fonts.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/tool_band.h"

#include <QFont>

TCF_Global_Form7::TCF_Global_Form7(QWidget* AOwner) : ph::Form(AOwner) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(615, 335);
    setPosition(ph::FormPosition::ScreenCenter);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    QFont font = ph::fontOfFamily(u"MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);

    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    ph::layOutToolBand(*this, *Panel_ToolBar, *Panel_TopToolBar, *toolBar, *Bevel_Panel);
    toolBar->setButtonWidth(70);

    leadingSeparator->setObjectName(QStringLiteral("Template_Separator1"));
    toolBar->addItem(leadingSeparator);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setColor(Qt::white);
    Panel_Separator_1->setFixedSize(1, 26);
    toolBar->addItem(Panel_Separator_1);

    setKeyPreview(true);
    OnKeyPress = [this](QObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); };
}

void TCF_Global_Form7::FormKeyPress(QObject*, QChar& Key) {
    if (Key != QChar(13)) return;
    if (auto* grid = qobject_cast<ph::DataGrid*>(activeControl())) {
        const int column = grid->selectedIndex();
        // The last column wraps to the first: of 5 columns, 3 goes to 4 and 4 goes back to 0.
        grid->setSelectedIndex(column < grid->fieldCount() - 1 ? column + 1 : 0);
        return;
    }
    // Key is a reference, so clearing it uses up the Enter before the focus moves on.
    Key = QChar();
    selectNextControl();
}

void TCF_Global_Form7::SetFlagField(ph::FieldList& DataSet, const QStringList& Field, ph::ProviderFlags Flags) {
    for (const QString& name : Field) {
        ph::Field& field = DataSet.fieldByName(name);
        field.setProviderFlags(Flags);
        field.setRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(ph::FieldList& DataSet, const QStringList& Keys) {
    // The loop runs over the data set, not over Keys, so an empty list takes every field out of
    // the WHERE clause.
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        ph::Field& field = DataSet.field(i);
        if (Keys.contains(field.name(), Qt::CaseSensitive)) {
            field.setProviderFlags(ph::ProviderFlag::InUpdate | ph::ProviderFlag::InWhere | ph::ProviderFlag::InKey);
        } else {
            ph::ProviderFlags flags = field.providerFlags();
            // Only this flag is cleared; whether the field itself is updated stays as it was.
            flags.setFlag(ph::ProviderFlag::InWhere, false);
            field.setProviderFlags(flags);
        }
    }
}
