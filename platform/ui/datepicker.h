#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace ui {

// A date picker whose value may be left empty, as the workstations' picker
// with its check box: the box in front of the date ticked, the date is the
// value and can be typed or stepped; cleared, the picker holds no date and
// its date part shows blank. Space on the box ticks and clears it; a date
// set from code ticks it, an invalid one clears it. The date is written
// "mm/dd/yyyy". Its leaving is the Validate of ui::validation(picker).
class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    // Invalid while the picker is empty.
    QDate Value() const;
    void setValue(const QDate &date);
    bool isEmpty() const;

    QCheckBox *checkBox() const { return m_check; }
    QDateEdit *editor() const { return m_edit; }

signals:
    // The value changed: a date typed or stepped, the box ticked or cleared.
    void Change();
    // Enter in the picker; it goes no further.
    void returnPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick(bool on);
    bool owns(const QWidget *w) const;

    QCheckBox *m_check;
    QDateEdit *m_edit;
    QDate m_shown; // what the date part shows once ticked
    bool m_setting = false;
};

} // namespace ui
