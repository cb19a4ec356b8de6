// Hostile addresses, as a scanned code or a page's navigation gives them, never crash the host policy, and the
// session only ever goes to one of the product's hosts: an address taken as the product's keeps that host once the
// session is appended, and its user part is always empty.

#include "shell/WebHosts.h"

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "web pages: %s\n", what);
        std::abort();
    }
}

const QStringList kHosts{"h5.chengyutai.example", "127.0.0.1"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QUrl::ParsingMode mode : {QUrl::StrictMode, QUrl::TolerantMode}) {
        const QUrl address(text, mode);
        (void)web_hosts::isWebAddress(address);
        if (!web_hosts::isOwn(address, kHosts))
            continue;
        check(address.userInfo().isEmpty(), "an address with a user part taken as the product's");
        check(kHosts.contains(address.host().toLower()), "an address of another host taken as the product's");
        const QUrl sent(web_hosts::withSession(address, "s3cr3t"), QUrl::TolerantMode);
        check(sent.host().toLower() == address.host().toLower(), "the session moved the address to another host");
        check(sent.userInfo().isEmpty(), "the session made a user part");
    }
    return 0;
}
