/*
 * Joins the site's root, a fixed tail, the product code and the version into an address. Both page
 * functions go through composeSiteAddress and differ only in the tail they pass.
 */
#include "links/siteaddress.h"

#include "identity/identity.h"

namespace links {

QString SiteBaseUrl()
{
    return identity::SiteBaseUrl.toString();
}

QString composeSiteAddress(QStringView root, QStringView tail, QStringView productCode, QStringView version)
{
    return root % tail % productCode % version;
}

QString UpdatePageUrl(QStringView productCode, QStringView version)
{
    return composeSiteAddress(SiteBaseUrl(), UpdatePageTail, productCode, version);
}

QString PromoLinkUrl(QStringView productCode, QStringView version)
{
    return composeSiteAddress(SiteBaseUrl(), PromoLinkTail, productCode, version);
}

} // namespace links
