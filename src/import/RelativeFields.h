#pragma once

#include <QString>
#include <functional>

class Relative;

// The relative fields that segment lines and relative lines read alike.
namespace RelativeFields {

// Sets the field of the key from the line's field, which is read only for such
// a key; false for any other key.
bool SetCommonField(Relative& relative, qint64 key, const std::function<QString()>& field);

}  // namespace RelativeFields
