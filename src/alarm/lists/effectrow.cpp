/*
 * Builds one effect line of an editor (check box, name field and "..." button) and runs a chooser
 * into a field. ChooseFileInto and ChooseSkinInto do nothing when their chooser is unset. They
 * change the field only when an answer comes back, so a cancel keeps what is there.
 */
#include "alarm/lists/effectrow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "model/alarmdoc.h"
#include "model/skincatalog.h"

EffectRow EffectRow::Make(QWidget* parent, const QString& text, const QString& name,
                          const QString& fieldSuffix, bool readOnly) {
    EffectRow row;
    row.box = new QCheckBox(text, parent);
    row.box->setObjectName(name + QStringLiteral("Box"));
    row.field = new QLineEdit(parent);
    row.field->setObjectName(name + fieldSuffix);
    row.field->setReadOnly(readOnly);
    row.button = MakeBrowseButton(parent, name + QStringLiteral("Button"));
    return row;
}

QPushButton* MakeBrowseButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    // Enter in the editor means OK, never "browse".
    button->setAutoDefault(false);
    return button;
}

void ChooseFileInto(const EditorChoosers& choosers, EditorFileFilters::Kind kind,
                    QLineEdit* field) {
    if (!choosers.chooseFile) {
        return;
    }
    const QString path = choosers.chooseFile(kind, field->text());
    // An empty path means the user cancelled, so the field keeps its text.
    if (!path.isEmpty()) {
        field->setText(path);
    }
}

void ChooseSkinInto(const EditorChoosers& choosers, const CAlarmDoc& doc, bool notifier,
                    QLineEdit* field) {
    if (!choosers.chooseSkin) {
        return;
    }
    QStringList names;
    // Without a skin catalog, the picker is offered an empty list of names.
    if (const SkinCatalog* skins = doc.GetSkinCatalog()) {
        for (const std::string& name : notifier ? skins->NotifierNames() : skins->StickerNames()) {
            names.append(QString::fromStdString(name));
        }
    }
    // An empty name (N/A) is written and clears the field; only nullopt leaves it as it was.
    if (const std::optional<QString> chosen = choosers.chooseSkin(names)) {
        field->setText(*chosen);
    }
}
