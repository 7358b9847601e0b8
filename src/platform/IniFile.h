#pragma once

// Windows-style profile (INI) files: the read and write semantics of the Windows profile
// calls, with every save replacing the file atomically.

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace plat {

// The text of one profile file, held line by line so that a change rewrites only what it
// touches. Encoding: UTF-16LE when the bytes start with FF FE; UTF-8 when they start with the
// UTF-8 mark or are valid UTF-8 holding non-ASCII characters; Windows-1252 otherwise.
class ProfileDocument {
public:
    enum class Encoding { Ansi, Utf16Le, Utf8 };

    ProfileDocument();
    ~ProfileDocument();
    ProfileDocument(const ProfileDocument&);
    ProfileDocument& operator=(const ProfileDocument&);
    ProfileDocument(ProfileDocument&&) noexcept;
    ProfileDocument& operator=(ProfileDocument&&) noexcept;

    static ProfileDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
    Encoding encoding() const;

    // The value of a key, blanks and one pair of outer quotes removed, cut to 2047
    // characters; nothing when the section or key is absent or the line has no '='.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key: replaced where it stands, else added after the last entry of its section,
    // else added with a new section at the end. Raises EIniFileException for names or values
    // holding a line break.
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// A profile file on disk. Every call is a whole read, or a whole read-change-write.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return m_fileName; }

    // A missing file, section or key gives the default.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Writes one key. A missing file is created; a failure raises EIniFileException with a
    // message naming the file and the cause, and leaves the file as it was.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Applies several changes and saves them in one atomic replacement of the file.
    void Update(const std::function<void(ProfileDocument&)>& change);

    // The file as it stands now (empty when missing or unreadable).
    ProfileDocument Load() const;

private:
    QString m_fileName;
};

} // namespace plat
