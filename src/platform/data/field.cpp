/*
 * Looks fields up by name in a linear scan that ignores case, so of two fields with equal names
 * the lower index wins.
 */
#include "platform/data/field.h"

#include "platform/errors.h"

namespace ph {

Field* FieldList::findField(const QString& name) {
    for (int i = 0; i < fieldCount(); ++i)
        if (field(i).name().compare(name, Qt::CaseInsensitive) == 0) return &field(i);
    return nullptr;
}

Field& FieldList::fieldByName(const QString& name) {
    if (Field* f = findField(name)) return *f;
    throw Error(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

}  // namespace ph
