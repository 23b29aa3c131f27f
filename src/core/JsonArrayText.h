#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// The elements of a JSON array's text found without parsing them, each as the slice of the text
// it was written as: a long list of rows can then be parsed and read one row at a time, on
// several threads, without first building the whole list's values.
namespace JsonArrayText {

// The slices of `text` when it is an array (white space around it allowed) whose elements are
// all objects or arrays; nullopt when it is anything else: other element kinds, a byte-order
// mark, nesting deeper than 512, anything but white space after the array, an array or string
// left open. The slices are not checked themselves: each one is valid JSON exactly when the
// whole text is.
std::optional<QList<QByteArrayView>> elements(QByteArrayView text);

} // namespace JsonArrayText
