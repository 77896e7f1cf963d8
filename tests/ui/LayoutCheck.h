#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "ancestors/ui/PedigreeBoxPainter.h"
#include "ancestors/ui/PedigreeContainer.h"
#include "ui/FittedLabel.h"
#include "ui/ListBox.h"
#include "ui/Windows.h"

// Finds the texts that a window draws cut: labels, button captions, fields,
// combo boxes' choices, list headings and the cells of the rows in view, each
// measured in the font it is drawn in against the room it has on screen.
namespace LayoutCheck {

struct Cut {
    QString where;
    QString text;
    int needed;
    int room;
    int column = -1;  // of a list cell; -1 for a label, caption or heading
};

inline QString Where(const QWidget* widget) {
    QString path =
        widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    for (const QWidget* parent = widget->parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget())
        if (!parent->objectName().isEmpty()) path = parent->objectName() + "/" + path;
    return path;
}

// The width of the widget that its parents leave in view.
inline int VisibleWidth(const QWidget* widget) {
    const QWidget* top = widget->window();
    QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != top;
         parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
    return shown.intersected(top->rect()).width();
}

inline int Widest(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A text drawn whole in a font made smaller to fit its room stays readable
// down to two thirds of its own size; smaller, it is as good as cut.
inline void CheckFitted(const QWidget& widget, const QString& text, const QFont& own,
                        const QFont& fitted, int room, QVector<Cut>& cuts) {
    if (fitted.pointSizeF() >= own.pointSizeF() * 2 / 3) return;
    cuts.append({Where(&widget) + " drawn smaller", text, Widest(QFontMetrics(own), text), room});
}

inline void CheckLabel(const QLabel& label, QVector<Cut>& cuts) {
    if (label.text().isEmpty() || label.wordWrap() || !label.pixmap().isNull()) return;
    if (Qt::mightBeRichText(label.text()) && label.textFormat() != Qt::PlainText) return;
    if (const auto* fitted = qobject_cast<const FittedLabel*>(&label)) {
        CheckFitted(label, label.text(), label.font(), fitted->FittedFont(),
                    label.contentsRect().width(), cuts);
        return;
    }
    const int margins = 2 * label.margin() + std::max(0, label.indent());
    const int room = std::min(label.contentsRect().width(), VisibleWidth(&label)) - margins;
    const int needed = Widest(label.fontMetrics(), label.text());
    if (needed > room) cuts.append({Where(&label), label.text(), needed, room});
}

inline void CheckButton(const QAbstractButton& button, QVector<Cut>& cuts) {
    if (button.text().isEmpty()) return;
    const int room = std::min(button.width(), VisibleWidth(&button));
    int needed = 0;
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button)) {
        needed = button.sizeHint().width();
    } else {
        // A push button's caption, centred between its margins.
        QString caption = button.text();
        caption.remove(QRegularExpression("&(?!&)"));
        const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
        needed = Widest(button.fontMetrics(), caption) + margin +
                 (button.icon().isNull() ? 0 : button.iconSize().width() + 4);
    }
    if (needed > room) cuts.append({Where(&button), button.text(), needed, room});
}

// A field's text wider than its box scrolls, and the rest is out of view.
inline void CheckField(const QLineEdit& field, QVector<Cut>& cuts) {
    if (field.text().isEmpty() || field.echoMode() != QLineEdit::Normal) return;
    const int frame =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field)
                         : 0;
    const QMargins margins = field.textMargins() + field.contentsMargins();
    // Qt keeps two pixels free at either end of the text.
    const int room = std::min(field.width(), VisibleWidth(&field)) - 2 * frame - 4 -
                     margins.left() - margins.right();
    const int needed = field.fontMetrics().horizontalAdvance(field.text());
    if (needed > room) cuts.append({Where(&field), field.text(), needed, room});
}

// The shown choice of a combo box, in the room its arrow leaves.
inline void CheckCombo(const QComboBox& combo, QVector<Cut>& cuts) {
    if (combo.isEditable() || combo.currentText().isEmpty()) return;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    const int room = std::min(field.width(), VisibleWidth(&combo)) - 2;
    const int needed = combo.fontMetrics().horizontalAdvance(combo.currentText());
    if (needed > room) cuts.append({Where(&combo), combo.currentText(), needed, room});
}

inline void CheckList(const ListBox& list, QVector<Cut>& cuts) {
    const QWidget* viewport = list.viewport();
    const int viewWidth = std::min(viewport->width(), VisibleWidth(&list));
    const QHeaderView* header = list.horizontalHeader();
    const int headerMargin =
        2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < list.ColumnCount(); ++column) {
        if (list.isColumnHidden(column) || list.columnWidth(column) <= 0) continue;
        const int left = list.columnViewportPosition(column);
        if (left >= viewWidth) continue;
        const int width = std::min(list.columnWidth(column), viewWidth - left);
        const QString heading =
            list.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (header->isVisible() && !heading.isEmpty()) {
            // The sorted column's heading shares its room with the sort arrow.
            const int arrow = header->isSortIndicatorShown() &&
                                      header->sortIndicatorSection() == column
                                  ? header->style()->pixelMetric(QStyle::PM_HeaderMarkSize,
                                                                 nullptr, header) +
                                        headerMargin / 2
                                  : 0;
            const int needed =
                header->fontMetrics().horizontalAdvance(heading) + headerMargin + arrow;
            if (needed > width) cuts.append({Where(&list) + " heading", heading, needed, width});
        }
        if (list.ColumnMultiLine(column)) continue;
        for (int row = 0; row < list.RowCount(); ++row) {
            const int top = list.rowViewportPosition(row);
            if (top < 0 || top >= viewport->height() || list.isRowHidden(row)) continue;
            const QString text = list.Cell(row, column);
            if (text.isEmpty()) continue;
            QFont font = list.font();
            font.setBold(list.CellBold(row, column));
            const QFontMetrics metrics(font);
            if (list.wordWrap()) {
                // Wrapped at word boundaries, the lines must fit the row's height.
                const QRect lines =
                    metrics.boundingRect(QRect(0, 0, width - 8, 1 << 20), list.WrapFlag(), text);
                if (lines.width() <= width - 8 && lines.height() <= list.rowHeight(row)) continue;
                cuts.append({Where(&list) + QString(" row %1").arg(row), text, lines.height(),
                             list.rowHeight(row), column});
                continue;
            }
            const int needed = metrics.horizontalAdvance(text) + 8;
            if (needed > width)
                cuts.append(
                    {Where(&list) + QString(" row %1").arg(row), text, needed, width, column});
        }
    }
}

// A pedigree box's name, in the font its box draws it in.
inline void CheckPedigreeBox(const PedigreeContainer& box, QVector<Cut>& cuts) {
    if (box.pname().isEmpty()) return;
    const QFont drawn = PedigreeBoxPainter::NameFont(box.rect(), box.pname(), box.font());
    const int room = int(PedigreeBoxPainter::NamePlace(box.rect()).width());
    const int needed = Widest(QFontMetrics(drawn), box.pname());
    if (needed > room) cuts.append({Where(&box), box.pname(), needed, room});
    CheckFitted(box, box.pname(), box.font(), drawn, room, cuts);
}

// A window's title that the window manager would cut in the middle.
inline void CheckTitle(const QWidget& window, QVector<Cut>& cuts) {
    if (!window.isWindow() || window.windowTitle().isEmpty()) return;
    const int needed = Globals::TitleWidth(&window);
    if (needed > window.width())
        cuts.append({Where(&window) + " title", window.windowTitle(), needed, window.width()});
}

// Every cut text among the window's shown controls and in its title, less
// those the caller exempts.
inline QVector<Cut> CutTexts(const QWidget& window,
                             const std::function<bool(const Cut&)>& exempt = {}) {
    QVector<Cut> cuts;
    CheckTitle(window, cuts);
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() <= 0) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            CheckLabel(*label, cuts);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            CheckButton(*button, cuts);
        else if (const auto* list = qobject_cast<const ListBox*>(widget))
            CheckList(*list, cuts);
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            CheckField(*field, cuts);
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            CheckCombo(*combo, cuts);
        else if (const auto* box = qobject_cast<const PedigreeContainer*>(widget))
            CheckPedigreeBox(*box, cuts);
    }
    if (exempt) cuts.removeIf(exempt);
    return cuts;
}

// Where a window stands on its screen with the title bar and borders around
// it: a move places the frame's corner, and where the platform draws no frame
// a window manager's would take the usual room.
inline QRect Frame(const QWidget& window) {
    if (window.frameGeometry().size() != window.size()) return window.frameGeometry();
    return {window.pos(), window.size() + Globals::FrameAllowance()};
}

inline std::string Describe(const QRect& place) {
    return QString("%1,%2 %3x%4")
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .toStdString();
}

inline std::string Describe(const QVector<Cut>& cuts) {
    QStringList lines;
    for (const Cut& cut : cuts)
        lines.append(QString("%1: \"%2\" needs %3 px, has %4")
                         .arg(cut.where, cut.text)
                         .arg(cut.needed)
                         .arg(cut.room));
    return lines.join('\n').toStdString();
}

}  // namespace LayoutCheck
