/*
 * Writes a size as "width x height", and a predefined size as its name followed by that text in
 * parentheses.
 */
#include "PredefinedSizes.h"

QString SizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString PredefinedSizeText(const TPredefinedSize &size)
{
    return QStringLiteral("%1 (%2 px)").arg(QLatin1String(size.Name), SizeText({size.Width, size.Height}));
}
