/*
 * Keeps one scrollable page per device group in a stack, with a bar of checkable tool buttons that
 * select them. The buttons sit in a bare bar widget and are placed by hand, wrapping into rows,
 * and the bar's height is set to what they use. The pages_ list, the stack's indices and the
 * button group's ids are kept in step, so a page's index is also its button's id. An event filter
 * on each page and on each widget placed on it refits the page to its panels and scrolls a panel
 * that grew into view.
 */
#include "app/GroupPages.h"

#include <QButtonGroup>
#include <QChildEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

TGroupPages::TGroupPages(QWidget* parent)
    : QWidget(parent), bar_(new QWidget(this)), stack_(new QStackedWidget(this)), buttons_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(bar_);
    layout->addWidget(stack_, 1);
    buttons_->setExclusive(true);
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) { SetCurrent(id); });
    // With no buttons yet the bar takes no height; LayoutButtons sets its real height once pages
    // exist.
    bar_->setFixedHeight(0);
}

QWidget* TGroupPages::AddPage(const QString& name, const QString& caption)
{
    // Panels sit at fixed places on a page; a scroll area keeps every one reachable.
    auto* scroll = new QScrollArea;
    auto* page = new QWidget;
    page->setObjectName(name);
    page->setMinimumSize(1, 1);
    page->installEventFilter(this);
    scroll->setWidget(page);
    // The scroll area leaves the page at the size FitPage gives it instead of stretching it to the
    // viewport, so panels beyond the viewport can be scrolled to.
    scroll->setWidgetResizable(false);
    stack_->addWidget(scroll);

    auto* button = new QToolButton(bar_);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    // The id is the new page's index, because pages_ does not hold it yet; idClicked then hands
    // that index to SetCurrent.
    buttons_->addButton(button, Count());
    pages_.push_back({page, button});
    // Only the first page added becomes current; later pages leave the current one alone.
    if (Count() == 1)
        SetCurrent(0);
    LayoutButtons();
    button->show();
    return page;
}

void TGroupPages::RemovePage(QWidget* page)
{
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].page != page)
            continue;
        // The stack's order matches pages_, so index i finds this page's scroll area, and deleting
        // the area deletes the page in it. A page not in the list is ignored.
        QWidget* scroll = stack_->widget(static_cast<int>(i));
        stack_->removeWidget(scroll);
        delete scroll;
        buttons_->removeButton(pages_[i].button);
        delete pages_[i].button;
        pages_.erase(pages_.begin() + static_cast<long>(i));
        // Later buttons move down one place, so their ids are renumbered to stay equal to their
        // indices.
        for (size_t k = 0; k < pages_.size(); ++k)
            buttons_->setId(pages_[k].button, static_cast<int>(k));
        LayoutButtons();
        return;
    }
}

QString TGroupPages::Caption(int i) const { return pages_[static_cast<size_t>(i)].button->text(); }

void TGroupPages::SetCurrent(int i)
{
    if (i < 0 || i >= Count())
        return;
    stack_->setCurrentIndex(i);
    // Checking the button keeps the bar in step when the page is chosen in code rather than by a
    // click; the exclusive group unchecks the previous one.
    pages_[static_cast<size_t>(i)].button->setChecked(true);
}

int TGroupPages::Current() const { return stack_->currentIndex(); }

void TGroupPages::FitPage(QWidget* page)
{
    const QRect used = page->childrenRect();
    // QRect's right and bottom are inclusive, hence the +1: a panel at x 10 that is 100 wide has
    // right 109 and needs a page 110 wide. An empty page stays 1 by 1.
    page->resize(std::max(1, used.right() + 1), std::max(1, used.bottom() + 1));
}

bool TGroupPages::IsPage(const QObject* o) const
{
    for (const Entry& entry : pages_)
        if (entry.page == o)
            return true;
    return false;
}

bool TGroupPages::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // The page's own widget children become watched panels, so their resizes, moves and
            // visibility changes also arrive here.
            if (IsPage(watched)) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child->isWidgetType()) {
                    if (event->type() == QEvent::ChildAdded)
                        child->installEventFilter(this);
                    else
                        child->removeEventFilter(this);
                }
                FitPage(static_cast<QWidget*>(watched));
            }
            break;
        case QEvent::Resize:
            if (watched->isWidgetType() && IsPage(watched->parent())) {
                const auto* e = static_cast<QResizeEvent*>(event);
                // It counts as growth only when the height rose from a valid old size; a panel's
                // first resize has an invalid old size and is not scrolled to.
                PanelChanged(static_cast<QWidget*>(watched),
                             e->size().height() > e->oldSize().height() && e->oldSize().isValid());
            }
            break;
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType() && IsPage(watched->parent()))
                PanelChanged(static_cast<QWidget*>(watched), false);
            break;
        default:
            break;
    }
    // No event is consumed; each goes on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

void TGroupPages::PanelChanged(QWidget* panel, bool grew)
{
    QWidget* page = panel->parentWidget();
    FitPage(page);
    if (!grew || !panel->isVisible())
        return;
    // The scroll area's viewport holds the page; its parent is the area.
    for (QObject* up = page->parent(); up; up = up->parent())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            // The bottom of the panel first (where an editor opens), then its top.
            scroll->ensureVisible(panel->x() + panel->width() / 2, panel->y() + panel->height() - 1, 0, 0);
            // The top comes last, so a panel taller than the viewport ends with its top in view.
            scroll->ensureVisible(panel->x() + panel->width() / 2, panel->y(), 0, 0);
            break;
        }
}

void TGroupPages::SetAttention(QWidget* page, bool attention, const QString& why)
{
    for (const Entry& entry : pages_) {
        if (entry.page != page)
            continue;
        QToolButton* b = entry.button;
        // Nothing is redrawn when the mark and tool tip are already as asked.
        if (b->property("attention").toBool() == attention && b->toolTip() == why)
            return;
        b->setProperty("attention", attention);
        b->setToolTip(why);
        if (attention) {
            QPixmap mark(10, 10);
            mark.fill(Qt::transparent);
            QPainter painter(&mark);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(220, 0, 0));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(0, 0, 10, 10);
            painter.end();
            b->setIcon(QIcon(mark));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setStyleSheet(QStringLiteral("QToolButton { color: #c00000; font-weight: bold; }"));
        } else {
            b->setIcon(QIcon());
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setStyleSheet(QString());
        }
        LayoutButtons();
        return;
    }
}

bool TGroupPages::Attention(int i) const
{
    return pages_[static_cast<size_t>(i)].button->property("attention").toBool();
}

void TGroupPages::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayoutButtons();
}

void TGroupPages::LayoutButtons()
{
    const int width = std::max(1, this->width());
    int x = 0, y = 0, rowHeight = 0;
    for (const Entry& entry : pages_) {
        const QSize size = entry.button->sizeHint().expandedTo(QSize(80, 0));
        // A button that does not fit starts a new row unless it is first in its row, so a button
        // wider than the bar still gets a row. In a 200-pixel bar, 80-pixel buttons go at x 0 and
        // 82; the third wraps because 164 + 80 exceeds 200.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        entry.button->setGeometry(x, y, size.width(), size.height());
        x += size.width() + 2;
        rowHeight = std::max(rowHeight, size.height());
    }
    bar_->setFixedHeight(pages_.empty() ? 0 : y + rowHeight);
}

}  // namespace tarvo
