#pragma once
// The text-and-caret mirror of a page's typed lines. The peer where a line
// was typed keeps its text and caret (its own edit is not sent back to it);
// every other peer takes the text, and a line focused there moves its caret
// to the sender's column. What a peer may send is bounded here, the same for
// the sending and the receiving side.
#include <QObject>
#include <QString>

class TextMirror : public QObject {
    Q_OBJECT
public:
    explicit TextMirror(int max_length, QObject* parent = nullptr) : QObject(parent), _max(max_length) {}

    int max_length() const { return _max; }
    bool fits(const QString& text) const { return text.size() <= _max; }
    // Cut to the bound, a character pair never split.
    QString bounded(const QString& text) const { return bounded(text, _max); }
    static QString bounded(const QString& text, int max);

    // Which line has the focus on this peer ("" for none).
    void set_focus(const QString& key, bool focused);
    QString focused() const { return _focused; }
    // A peer's text of `length` characters was taken for `key`.
    void taken(const QString& key, int length, int caret);

signals:
    // The layout puts the caret of that key's line at the column.
    void caret_requested(const QString& key, int column);

private:
    int _max;
    QString _focused;
};
