#include "app/ui/mirrors/TextMirror.h"

void TextMirror::set_focus(const QString& key, bool focused) {
    if (focused) _focused = key;
    else if (_focused == key) _focused.clear();
}

void TextMirror::taken(const QString& key, int length, int caret) {
    if (key == _focused) emit caret_requested(key, qBound(0, caret, length));
}

QString TextMirror::bounded(const QString& text) const {
    if (text.size() <= _max) return text;
    return text.left(_max > 0 && text.at(_max - 1).isHighSurrogate() ? _max - 1 : _max);
}
