/*
 * Error keeps its Portuguese text both as a QString and as a UTF-8 copy whose pointer what()
 * returns. messageOf turns any captured exception back into text. The ConversionError factories
 * quote the rejected text in fixed phrasing.
 */
#include "common/Errors.h"

// m_utf8 is built from m_message, which is initialised first because it is declared first. The
// pointer that what() returns lives as long as the error does.
Error::Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString messageOf(const std::exception_ptr& error)
{
    try {
        // Rethrowing lets the catch order choose: Error comes before std::exception, from which it
        // derives, so its QString text is kept.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

ConversionError ConversionError::notInteger(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
}

ConversionError ConversionError::notFloat(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
}

ConversionError ConversionError::notDate(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

ConversionError ConversionError::notDateTime(const QString& text)
{
    return ConversionError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
}
