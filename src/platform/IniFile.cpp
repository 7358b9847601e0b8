#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Blanks.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>

#include <cerrno>

namespace plat {

namespace {

constexpr qsizetype kMaxValueLength = 2047;
const QString kNewLine = QStringLiteral("\r\n");

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What one line of a profile file is to a reader.
struct LineInfo {
    enum Kind { Blank, Comment, Section, Key } kind = Blank;
    QStringView name;      // section or key name, blanks removed
    qsizetype indent = 0;  // blanks before the key
    bool hasValue = false; // the key line holds '='
    QStringView value;     // text after '=', blanks removed
};

LineInfo classify(QStringView text) {
    LineInfo info;
    const QStringView body = trimBlanks(text);
    if (body.isEmpty())
        return info;
    if (body.front() == u';') {
        info.kind = LineInfo::Comment;
        return info;
    }
    if (body.front() == u'[') {
        // The name ends at the first ']'; without one it runs to the end of the line.
        QStringView name = body.sliced(1);
        const qsizetype close = name.indexOf(u']');
        if (close >= 0)
            name.truncate(close);
        info.kind = LineInfo::Section;
        info.name = trimBlanks(name);
        return info;
    }
    info.kind = LineInfo::Key;
    while (info.indent < text.size() && isBlank(text.at(info.indent)))
        ++info.indent;
    const qsizetype eq = body.indexOf(u'=');
    if (eq < 0) {
        info.name = body;
        return info;
    }
    info.name = trimBlanks(body.first(eq));
    info.hasValue = true;
    info.value = trimBlanks(body.sliced(eq + 1));
    return info;
}

// The value as the profile calls return it: one pair of matching outer quotes removed, cut to
// 2047 characters.
QString readerValue(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.first(qMin(value.size(), kMaxValueLength)).toString();
}

void refuseLineBreak(const QString& text, const QString& section, const QString& key) {
    if (text.contains(u'\r') || text.contains(u'\n'))
        throw EIniFileException(
            QStringLiteral("Não é possível gravar [%1] %2 no arquivo de configuração: nomes e "
                           "valores não podem conter quebra de linha")
                .arg(section, key));
}

bool isValidUtf8WithNonAscii(QByteArrayView bytes) {
    bool nonAscii = false;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    if (!nonAscii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !text.isNull() && !decoder.hasError();
}

} // namespace

// One line: its text, its own terminator ("\r\n", "\n", "\r", or none at the end of the file)
// and, while the text is unchanged, the bytes it was read from, which are written back as
// they were whatever the decoding made of them.
struct ProfileLine {
    QString text;
    QString eol;
    std::optional<QByteArray> raw;
};

struct ProfileDocument::Data {
    Encoding encoding = Encoding::Ansi;
    QByteArray mark; // the byte order mark the file started with, written back
    QList<ProfileLine> lines;
    QByteArray tail; // an odd last byte of a UTF-16 file, kept as it was

    QByteArray encode(const QString& text) const {
        switch (encoding) {
        case Encoding::Utf8:
            return text.toUtf8();
        case Encoding::Utf16Le: {
            QByteArray bytes;
            bytes.reserve(text.size() * 2);
            for (const QChar c : text) {
                bytes += static_cast<char>(c.unicode() & 0xFF);
                bytes += static_cast<char>(c.unicode() >> 8);
            }
            return bytes;
        }
        case Encoding::Ansi:
            break;
        }
        return toCp1252(text);
    }

    QString decode(QByteArrayView bytes) const {
        return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
    }

    // The first header of a section, or -1.
    qsizetype findSection(const QString& section) const {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const LineInfo info = classify(lines.at(i).text);
            if (info.kind == LineInfo::Section && sameName(info.name, section))
                return i;
        }
        return -1;
    }
};

ProfileDocument::ProfileDocument() : d(std::make_unique<Data>()) {}
ProfileDocument::~ProfileDocument() = default;
ProfileDocument::ProfileDocument(const ProfileDocument& other)
    : d(std::make_unique<Data>(*other.d)) {}
ProfileDocument& ProfileDocument::operator=(const ProfileDocument& other) {
    if (this != &other)
        d = std::make_unique<Data>(*other.d);
    return *this;
}
ProfileDocument::ProfileDocument(ProfileDocument&& other) noexcept
    : d(std::exchange(other.d, std::make_unique<Data>())) {}
ProfileDocument& ProfileDocument::operator=(ProfileDocument&& other) noexcept {
    std::swap(d, other.d);
    return *this;
}

// Encodings: FF FE starts a UTF-16LE file, as on Windows. A UTF-8 file (with the mark, or
// without it when the bytes are valid UTF-8 and hold non-ASCII characters) is read and written
// as UTF-8: such a file comes from a Linux tool, and reading it as Windows-1252 would garble its
// accents and write them back double-encoded. Anything else is Windows-1252; real Windows-1252
// text with accents is almost never valid UTF-8.
ProfileDocument ProfileDocument::fromBytes(const QByteArray& bytes) {
    ProfileDocument doc;
    Data& d = *doc.d;
    if (bytes.startsWith("\xFF\xFE")) {
        d.encoding = Encoding::Utf16Le;
        d.mark = bytes.first(2);
        const QByteArrayView body = QByteArrayView(bytes).sliced(2);
        const qsizetype units = body.size() / 2;
        if (body.size() % 2)
            d.tail = body.last(1).toByteArray();
        auto unit = [&](qsizetype i) {
            return char16_t(static_cast<unsigned char>(body[2 * i]) |
                            (static_cast<unsigned char>(body[2 * i + 1]) << 8));
        };
        qsizetype start = 0;
        while (start < units) {
            qsizetype end = start;
            while (end < units && unit(end) != u'\r' && unit(end) != u'\n')
                ++end;
            ProfileLine line;
            line.text.reserve(end - start);
            for (qsizetype i = start; i < end; ++i)
                line.text += QChar(unit(i));
            line.raw = body.sliced(2 * start, 2 * (end - start)).toByteArray();
            qsizetype next = end;
            if (next < units && unit(next) == u'\r')
                ++next;
            if (next < units && unit(next) == u'\n')
                ++next;
            for (qsizetype i = end; i < next; ++i)
                line.eol += QChar(unit(i));
            d.lines.append(std::move(line));
            start = next;
        }
        return doc;
    }

    QByteArrayView body = bytes;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        d.encoding = Encoding::Utf8;
        d.mark = bytes.first(3);
        body = body.sliced(3);
    } else if (isValidUtf8WithNonAscii(bytes)) {
        d.encoding = Encoding::Utf8;
    }
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = start;
        while (end < body.size() && body[end] != '\r' && body[end] != '\n')
            ++end;
        ProfileLine line;
        line.raw = body.sliced(start, end - start).toByteArray();
        line.text = d.decode(*line.raw);
        qsizetype next = end;
        if (next < body.size() && body[next] == '\r')
            ++next;
        if (next < body.size() && body[next] == '\n')
            ++next;
        line.eol = QString::fromLatin1(body.sliced(end, next - end));
        d.lines.append(std::move(line));
        start = next;
    }
    return doc;
}

QByteArray ProfileDocument::toBytes() const {
    QByteArray out = d->mark;
    for (const ProfileLine& line : d->lines) {
        out += line.raw ? *line.raw : d->encode(line.text);
        out += d->encode(line.eol);
    }
    out += d->tail;
    return out;
}

ProfileDocument::Encoding ProfileDocument::encoding() const {
    return d->encoding;
}

// A key line without '=' still names its key: it holds no value, and as the first of its name
// it hides any later line with the same key, as duplicates do.
std::optional<QString> ProfileDocument::value(const QString& section, const QString& key) const {
    const qsizetype header = d->findSection(section);
    if (header < 0)
        return std::nullopt;
    for (qsizetype i = header + 1; i < d->lines.size(); ++i) {
        const LineInfo info = classify(d->lines.at(i).text);
        if (info.kind == LineInfo::Section)
            break;
        if (info.kind == LineInfo::Key && sameName(info.name, key)) {
            if (!info.hasValue)
                return std::nullopt;
            return readerValue(info.value);
        }
    }
    return std::nullopt;
}

void ProfileDocument::setValue(const QString& section, const QString& key, const QString& value) {
    refuseLineBreak(section, section, key);
    refuseLineBreak(key, section, key);
    refuseLineBreak(value, section, key);

    QList<ProfileLine>& lines = d->lines;
    const qsizetype header = d->findSection(section);
    if (header < 0) {
        if (!lines.isEmpty() && lines.last().eol.isEmpty())
            lines.last().eol = kNewLine;
        lines.append({u'[' + section + u']', kNewLine, std::nullopt});
        lines.append({key + u'=' + value, kNewLine, std::nullopt});
        return;
    }

    qsizetype lastEntry = header;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        ProfileLine& line = lines[i];
        const LineInfo info = classify(line.text);
        if (info.kind == LineInfo::Section)
            break;
        if (info.kind == LineInfo::Key && sameName(info.name, key)) {
            // Rewritten where it stands, with its indentation, spelling and terminator.
            line.text = line.text.left(info.indent) + info.name.toString() + u'=' + value;
            line.raw.reset();
            return;
        }
        if (info.kind != LineInfo::Blank && info.kind != LineInfo::Comment)
            lastEntry = i;
    }
    // Comments and blank lines that close the section stay below the new key.
    if (lines[lastEntry].eol.isEmpty())
        lines[lastEntry].eol = kNewLine;
    lines.insert(lastEntry + 1, {key + u'=' + value, kNewLine, std::nullopt});
}

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    return Load().value(section, key).value_or(def);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Update([&](ProfileDocument& doc) { doc.setValue(section, key, value); });
}

// A whole read-change-write. The new contents replace the file in one step (see
// writeFileAtomically), so a reader never sees half a file and a crash, a full disk or a
// missing permission leaves the old one in place. A change that leaves the bytes as they were
// writes nothing.
void TIniFile::Update(const std::function<void(ProfileDocument&)>& change) {
    QFile current(m_fileName);
    QByteArray before;
    const bool existed = current.exists();
    if (existed) {
        // A file we cannot read must not be replaced by one holding only our change.
        errno = 0;
        if (!current.open(QIODevice::ReadOnly)) {
            const int code = errno;
            throw EIniFileException(writeErrorMessage(m_fileName, code), writeErrorCause(code));
        }
        before = current.readAll();
        current.close();
    }
    ProfileDocument doc = ProfileDocument::fromBytes(before);
    change(doc);
    const QByteArray after = doc.toBytes();
    if (existed && after == before)
        return;

    try {
        writeFileAtomically(m_fileName, after);
    } catch (const EFileWriteError& e) {
        throw EIniFileException(e.message(), e.cause());
    }
}

ProfileDocument TIniFile::Load() const {
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ProfileDocument::fromBytes(file.readAll());
}

} // namespace plat
