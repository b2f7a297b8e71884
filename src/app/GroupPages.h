// The "Uredaji" page: one page per device group, chosen by tab buttons that wrap into as many
// rows as the window's width needs.
#pragma once

#include <QWidget>
#include <vector>

class QButtonGroup;
class QStackedWidget;
class QToolButton;

namespace tarvo {

class TGroupPages : public QWidget {
    Q_OBJECT
public:
    explicit TGroupPages(QWidget* parent = nullptr);

    // Adds a page with its tab button; the page is owned by this widget.
    QWidget* AddPage(const QString& name, const QString& caption);
    // Destroys a page and its button.
    void RemovePage(QWidget* page);
    int Count() const { return static_cast<int>(pages_.size()); }
    QWidget* Page(int i) const { return pages_[static_cast<size_t>(i)].page; }
    QString Caption(int i) const;
    void SetCurrent(int i);
    int Current() const;
    // Grows a page so that every panel placed on it can be scrolled to. Pages refit themselves
    // whenever a panel on them is added, removed, moved or resized (an editor opening).
    static void FitPage(QWidget* page);
    // Marks a page's tab (tool tip and colour) as needing attention, or clears the mark.
    void SetAttention(QWidget* page, bool attention, const QString& why = QString());
    bool Attention(int i) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutButtons();
    bool IsPage(const QObject* o) const;
    // Refits a page after one of its panels changed, scrolling a panel that grew into view.
    void PanelChanged(QWidget* panel, bool grew);

    struct Entry {
        QWidget* page;
        QToolButton* button;
    };
    std::vector<Entry> pages_;
    QWidget* bar_;
    QStackedWidget* stack_;
    QButtonGroup* buttons_;
};

}  // namespace tarvo
