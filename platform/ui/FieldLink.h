#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

namespace kolva::ui {

// What a data-aware control sees of its field: the current record's value,
// the way to write it, and notifications when the record or the dataset's
// state changes. The data-source adapter implements it; controls never touch
// the dataset directly.
class FieldLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The dataset is open and the field exists.
    virtual bool isActive() const = 0;
    virtual bool isNull() const = 0;
    virtual QVariant value() const = 0;
    // The field's text (dates "dd/mm/yyyy", numbers with a decimal comma).
    virtual QString text() const = 0;
    // Field settings the controls follow.
    virtual QString displayFormat() const = 0;
    virtual QString editMask() const = 0;
    virtual bool isNumeric() const = 0;
    // The dataset and the field accept changes.
    virtual bool canModify() const = 0;
    // The dataset is in edit or insert state.
    virtual bool editing() const = 0;
    // Puts the dataset into edit state when it browses (the classic auto-edit);
    // returns whether it is editing afterwards. May throw (a before-edit event).
    virtual bool edit() = 0;
    // Writes the field; an empty text clears it. Throws when refused.
    virtual void setText(const QString &text) = 0;
    virtual void setValue(const QVariant &value) = 0;

signals:
    // The record, the field's value, or the dataset's open state changed.
    void dataChanged();
    // The dataset's state changed (browse, edit, insert, inactive).
    void stateChanged();
    // The dataset is about to post: controls write what they hold.
    void updateRecord();
};

} // namespace kolva::ui
