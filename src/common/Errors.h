#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Every error of the system carries its Portuguese message text.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The message of an error: its Portuguese text, a standard exception's own
// text, or "Erro desconhecido." for anything else. Used in catch (...) blocks
// with std::current_exception().
QString messageOf(const std::exception_ptr& error);

// A text that should hold a number or a date and does not; the message
// quotes the text ("'12A' não é um valor inteiro válido").
class ConversionError : public Error {
public:
    using Error::Error;

    static ConversionError notInteger(const QString& text);
    static ConversionError notFloat(const QString& text);
    static ConversionError notDate(const QString& text);
    static ConversionError notDateTime(const QString& text);
};

// The Pix client's family.
class EPixException : public Error {
public:
    using Error::Error;
};

class EPixHttpException : public EPixException {
public:
    using EPixException::EPixException;
};

class EPSPException : public EPixException {
public:
    using EPixException::EPixException;
};
