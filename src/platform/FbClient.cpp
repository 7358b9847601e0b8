/*
 * Wraps the Firebird OO client: lazily fetched process-wide master, util and dispatcher
 * interfaces, conversion of a failed status into EIBError, and a parameter block builder.
 * DpbBuilder passes its own Status to every builder call and checks it right after, so each
 * failing call throws at once.
 */
#include "platform/FbClient.h"

#include <iberror.h>

#include <array>

namespace plat::fb {

using namespace Firebird;

IMaster* master() {
    // A function-local static is fetched on the first call only, and its initialisation is
    // thread-safe by the language's rules.
    static IMaster* const m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    static IUtil* const u = master()->getUtilInterface();
    return u;
}

IProvider* provider() {
    // Kept for the life of the process: the embedded engine shuts down with it.
    static IProvider* const p = master()->getDispatcher();
    return p;
}

QString formatStatus(IStatus* status) {
    std::array<char, 2048> buffer{};
    // The reported length is clamped to the buffer size before the text is read.
    const unsigned n = util()->formatStatus(buffer.data(), unsigned(buffer.size()), status);
    QString text =
        QString::fromLocal8Bit(buffer.data(), int(std::min<std::size_t>(n, buffer.size())));
    // The client separates the lines of a status with line feeds; keep them, drop the ends.
    return text.trimmed();
}

long primaryCode(const IStatus* status) {
    const intptr_t* v = const_cast<IStatus*>(status)->getErrors();
    // An error vector opens with isc_arg_gds followed by its code; any other start yields 0.
    if (v && v[0] == isc_arg_gds) {
        return long(v[1]);
    }
    return 0;
}

EIBError toError(IStatus* status) {
    const intptr_t* v = status->getErrors();
    int sqlCode = 0;
    if (v) {
        // isc_sqlcode reads the legacy vector, which has the same layout as the OO status.
        sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(v)));
    }
    QString text = formatStatus(status);
    // An empty formatted text still gives the user the numeric primary code.
    if (text.isEmpty()) {
        text = QStringLiteral("Erro %1 do cliente do banco de dados").arg(primaryCode(status));
    }
    return EIBError(text, primaryCode(status), sqlCode);
}

bool isConnectionLost(long gdsCode) {
    switch (gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_conn_lost:
        return true;
    default:
        return false;
    }
}

// m_status is declared before m_wrapper, so it already exists when the wrapper is built around it.
Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}

Status::~Status() {
    m_status->dispose();
}

bool Status::failed() const {
    return (m_wrapper.getState() & IStatus::STATE_ERRORS) != 0;
}

void Status::check() {
    if (failed()) {
        // The error is built before clear() wipes the state it reads; clearing lets the same
        // Status serve later calls.
        EIBError error = toError(&m_wrapper);
        clear();
        throw error;
    }
}

DpbBuilder::DpbBuilder() {
    // A failed creation throws here, before any other method can use m_builder.
    m_builder = util()->getXpbBuilder(m_status.get(), IXpbBuilder::DPB, nullptr, 0);
    m_status.check();
}

DpbBuilder::~DpbBuilder() {
    if (m_builder) {
        m_builder->dispose();
    }
}

void DpbBuilder::addString(unsigned char tag, const QByteArray& value) {
    m_builder->insertBytes(m_status.get(), tag, value.constData(), unsigned(value.size()));
    m_status.check();
}

void DpbBuilder::addInt(unsigned char tag, int value) {
    m_builder->insertInt(m_status.get(), tag, value);
    m_status.check();
}

const unsigned char* DpbBuilder::buffer() {
    const unsigned char* b = m_builder->getBuffer(m_status.get());
    m_status.check();
    return b;
}

unsigned DpbBuilder::length() {
    const unsigned n = m_builder->getBufferLength(m_status.get());
    m_status.check();
    return n;
}

QByteArray toClient(const QString& text) {
    // The same local 8-bit encoding that formatStatus uses to read the client's text.
    return text.toLocal8Bit();
}

} // namespace plat::fb
