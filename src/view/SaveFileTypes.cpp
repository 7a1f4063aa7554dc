/*
 * Derives the Save As dialog's filters, type numbers and extensions from SaveFileTypes, counting
 * types from 1 so that 0 means none.
 */
#include "SaveFileTypes.h"

QStringList SaveFileFilters()
{
    QStringList filters;
    for (const TSaveFileType &type : SaveFileTypes)
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(type.Description), QLatin1String(type.Pattern));
    return filters;
}

int SaveFileTypeForExtension(const QString &dottedExtension)
{
    // An empty extension is contained in every pattern, so without this check it would match type
    // 1.
    if (dottedExtension.isEmpty())
        return 0;
    const QString extension = dottedExtension.toLower();
    for (std::size_t i = 0; i < SaveFileTypes.size(); ++i)
        if (QLatin1String(SaveFileTypes[i].Pattern).contains(extension))
            return int(i) + 1;
    return 0;
}

QString SaveFileTypeExtension(int type)
{
    if (type < 1 || std::size_t(type) > SaveFileTypes.size())
        return {};
    // mid(2) drops the "*.", so type 1 gives "jpg".
    return QLatin1String(SaveFileTypes[std::size_t(type) - 1].Pattern).mid(2);
}
