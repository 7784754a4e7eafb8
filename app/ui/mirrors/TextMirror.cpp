#include "app/ui/mirrors/TextMirror.h"

void TextMirror::set_focus(const QString& key, bool focused) {
    if (focused) _focused = key;
    else if (_focused == key) _focused.clear();
}

void TextMirror::taken(const QString& key, int length, int caret) {
    if (key == _focused) emit caret_requested(key, qBound(0, caret, length));
}

QString TextMirror::bounded(const QString& text, int max) {
    if (text.size() <= max) return text;
    return text.left(max > 0 && text.at(max - 1).isHighSurrogate() ? max - 1 : max);
}
