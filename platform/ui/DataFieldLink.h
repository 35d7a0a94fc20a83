#pragma once
#include "platform/db/DataSource.h"
#include "platform/ui/FieldLink.h"

#include <QPointer>

namespace kolva::db {
class DataSource;
class Field;
}

namespace kolva::ui {

// Binds a control to the field of that name of a data source's dataset.
class DataFieldLink : public FieldLink {
    Q_OBJECT
public:
    DataFieldLink(db::DataSource *source, const QString &fieldName, QObject *parent = nullptr);

    db::DataSource *dataSource() const { return m_source; }
    QString fieldName() const { return m_fieldName; }
    // The field, or nullptr when the dataset is closed or has no such field.
    db::Field *field() const;

    bool isActive() const override;
    bool isNull() const override;
    QVariant value() const override;
    QString text() const override;
    QString displayFormat() const override;
    QString editMask() const override;
    bool isNumeric() const override;
    bool canModify() const override;
    bool editing() const override;
    bool edit() override;
    void setText(const QString &text) override;
    void setValue(const QVariant &value) override;

private:
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
};

// Creates a link owned by the control and binds the control to it:
//   bindField(edtDescricao, DS_MainTable, "DESCRICAO");
template <typename Control>
DataFieldLink *bindField(Control *control, db::DataSource *source, const QString &fieldName)
{
    auto *link = new DataFieldLink(source, fieldName, control);
    control->setFieldLink(link);
    return link;
}

} // namespace kolva::ui
