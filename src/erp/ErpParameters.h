#pragma once

#include <QList>
#include <QString>

// The connection's ordered list of name=value parameters. Names compare
// case-insensitively, as the driver layer it stands for did.
class ErpParameters {
public:
    static inline const QString DriverID = QStringLiteral("DriverID");
    static inline const QString Database = QStringLiteral("DATABASE");
    static inline const QString UserName = QStringLiteral("USER_NAME");
    static inline const QString Password = QStringLiteral("PASSWORD");
    static inline const QString DefaultCompany = QStringLiteral("DEFAULT COMPANY");

    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    bool contains(const QString& name) const;
    qsizetype size() const { return m_items.size(); }

private:
    struct Item {
        QString name;
        QString value;
    };
    QList<Item> m_items;
};
