#include "boards/FaultBoxes.h"

#include "kit/sql/Sql.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

FaultBoxes::FaultBoxes(QGroupBox& frame) : QScrollArea(&frame), column_(new QWidget) {
    setObjectName(QStringLiteral("faultBoxes"));
    // Tab goes from box to box; the scrolling frame around them is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(frame.title());
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    setWidget(column_);
    // The style draws a light thumb over a darker groove here, which reads the wrong way round
    // (the dark part looks like the thumb): a dark thumb on a light groove reads as it is.
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: palette(base); width: 12px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: palette(mid); min-height: 16px; "
                       "border-radius: 3px; margin: 1px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"));
    column_->setAutoFillBackground(false);
    auto* inside = new QVBoxLayout(&frame);
    inside->setContentsMargins(2, 0, 2, 2);
    inside->addWidget(this);
}

FaultBoxes::~FaultBoxes() = default;

int FaultBoxes::Step() {
    return QFontMetrics(QApplication::font()).height() + 4;
}

kit::Option& FaultBoxes::Add(int64_t id, const QString& label) {
    auto* box = new kit::Option(column_);
    // The caption and the tip show the label as typed: an "&" in it is no access key.
    box->setText(QString(label).replace(QLatin1Char('&'), QLatin1String("&&")));
    box->setAccessibleName(label);
    box->setObjectName(QStringLiteral("fault%1").arg(id));
    box->setToolTip(Qt::convertFromPlainText(label)); // never read as markup
    box->setAccessibleDescription(label);             // a reader would otherwise read the tip's markup
    box->setFixedHeight(Step());
    auto* column = static_cast<QVBoxLayout*>(column_->layout());
    column->insertWidget(column->count() - 1, box); // above the stretch
    if (!boxes_.empty())
        QWidget::setTabOrder(boxes_.back().second, box);
    box->installEventFilter(this);
    boxes_.emplace_back(id, box);
    return *box;
}

bool FaultBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
        step = 1;
    else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
        step = -1;
    if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier))
        return QScrollArea::eventFilter(watched, event);
    const auto at =
        std::find_if(boxes_.begin(), boxes_.end(), [&](const auto& b) { return b.second == watched; });
    if (at == boxes_.end())
        return false;
    const auto index = at - boxes_.begin();
    const auto next = std::clamp<qsizetype>(index + step, 0, static_cast<qsizetype>(boxes_.size()) - 1);
    kit::Option* box = boxes_[static_cast<size_t>(next)].second;
    box->setFocus(Qt::OtherFocusReason);
    ensureWidgetVisible(box);
    return true; // also at either end: the keys stay inside the frame
}

QSize FaultBoxes::sizeHint() const {
    const QSize column = column_->sizeHint();
    const QMargins m = contentsMargins();
    // As tall as a scroll area asks (about 24 lines at most), so that the log keeps its room in a
    // window the screen limits; as wide as the longest name beside the scroll bar, which must
    // not cover it when the boxes scroll.
    const int width = column.width() + verticalScrollBar()->sizeHint().width() + m.left() + m.right();
    return {std::max(QScrollArea::sizeHint().width(), width), QScrollArea::sizeHint().height()};
}

int FaultBoxes::Shortfall() const {
    if (QLayout* frame = parentWidget() ? parentWidget()->layout() : nullptr)
        frame->activate(); // the size the frame gives, even before the window shows
    return std::max(0, column_->sizeHint().height() - height());
}

kit::Option* FaultBoxes::Find(int64_t id) const {
    for (const auto& [key, box] : boxes_)
        if (key == id)
            return box;
    return nullptr;
}

bool FaultBoxes::AddEveryFault(kit::Session& session) {
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select ID,LABEL from PCB_FAULT order by LABEL"));
    while (sql.Fetch())
        Add(sql[0].ToInt64(), sql[1].ToText());
    return !sql.WasError();
}
