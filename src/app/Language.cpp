// The main window's side of the language choice: the start-up selection, the language menu
// and the switch.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include "app/Main.h"
#include "dialogs/Strings.h"
#include "dialogs/Ulanguage.h"
#include "widgets/Help.h"

namespace tarvo {

void TForm1::SelectLanguage()
{
    // The built-in texts first: a remembered file without [Strings] then leaves them in
    // place instead of an empty table.
    SetActiveLanguage(0);
    if (!ReadAvailableLanguages(this))
        return;
    settings_.ReadLanguage();
    if (!CheckRequestLanguage(settings_.languageName))
        settings_.SaveLanguage();  // an absent value is created as "default"
    SetActiveLanguage(Jezici().Current);
}

void TForm1::BuildLanguageMenu()
{
    SelectLanguage();
    MLang->clear();
    auto* group = new QActionGroup(MLang);
    const TJezici& j = Jezici();
    for (int i = 0; i <= j.Count; ++i) {
        QAction* item = MLang->addAction(j.Items[i].NameLang);
        item->setCheckable(true);
        item->setChecked(i == j.Current);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { MLangOnClick(i); });
    }
}

void TForm1::MLangOnClick(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetActiveLanguage(TIndexLang(index));
    const QList<QAction*> items = MLang->actions();
    if (index >= 0 && index < items.size())
        items[index]->setChecked(true);
    ApplyTexts();
    settings_.languageName = ActiveLanguage().NameLang;
    QApplication::restoreOverrideCursor();
    update();
}

void TForm1::ApplyLanguage()
{
    // CodePage chose a character set for the window's font; Qt's fonts are Unicode, so it is
    // only kept in the language's entry.
    SetHelpFolder(HelpFolderOf(ActiveLanguage().HelpFile));
    // Message boxes without a caption of their own show the program's name.
    QGuiApplication::setApplicationDisplayName(Str(StrMasterCaption));
}

}  // namespace tarvo
