#pragma once

#include <QString>
#include <QStringView>

// The addresses of the maker's site that the update button and the promotional link open.
namespace links {

// The root of the maker's site: scheme, host and a closing "/". A build setting.
QString SiteBaseUrl();

inline constexpr QStringView UpdatePageTail = u"?qq=";
inline constexpr QStringView PromoLinkTail = u"Links/Go.asp?ID=Mg&qq=";

// root, tail, code and version, in that order with nothing between them: nothing is escaped,
// encoded or checked, and an empty piece adds nothing.
QString composeSiteAddress(QStringView root, QStringView tail, QStringView productCode, QStringView version);

QString UpdatePageUrl(QStringView productCode, QStringView version);
QString PromoLinkUrl(QStringView productCode, QStringView version);

} // namespace links
