#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the database engine: its result code and message.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString& message)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message) {}

    int Code() const { return m_code; }
    const QString& Message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

// Thrown by the check of a file before its first write to refuse that write.
// It is no DatabaseError, so that the error handling of a step that reports a
// failed statement and goes on lets it through to the one who set the check.
struct RefusedWrite {};
