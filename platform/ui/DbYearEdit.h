#pragma once
// The data-aware year edit (the classic year spin edit): four digits typed,
// or the year stepped by one with the Up/Down keys, the mouse wheel or the
// two arrows inside the edit. An empty text clears the field. A text that is
// not a year between minimum() and maximum() is refused when the edit is
// left, with a message, and stays in the edit to be corrected.
#include "platform/ui/DbControls.h"

class QAction;

namespace kolva::ui {

class DbYearEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbYearEdit(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // Adds `steps` years to the typed one (an empty edit starts from the
    // current year), kept within the range; starts editing the record.
    void stepBy(int steps);

protected:
    QString displayText() const override;
    void writeToField(const QString &typed) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_minimum = 1900;
    int m_maximum = 2100;
    QAction *m_up = nullptr;
    QAction *m_down = nullptr;
};

} // namespace kolva::ui
