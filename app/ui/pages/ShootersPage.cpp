/*
 * Turns user actions into RPCs and carries out the ones that need the tree, the roster or a scene
 * change. The layout handlers send commands; the peer table passes most of them straight to the
 * model, and the rest arrive in the _rpc_ methods here. Opening loads the local roster into the
 * model and then asks for the simulator's working list. Done goes through _rpc_done and, on a
 * remote, _rpc_done_answer; when it succeeds both end in go_home. Once _leaving is set, further
 * Done messages are ignored.
 */
#include "app/ui/pages/ShootersPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "app/ui/pages/ShootersPageRecords.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"

VELMO_LAYOUT_PATHS(ScenePaths::SHOOTERS, {ShootersPage::LIST_SCROLL_PATH, ShootersPage::SHOOTER_LIST_PATH, "ConfirmSpawner"});

using Records = ShootersPageRecords;

ShootersPage::ShootersPage(QQuickItem* parent)
    : Node(parent), _visible(new ListWindow(this)),
      _snapshot(new PageSnapshot(this, "_rpc_set_selected_shooter", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _model.take_whole(s); })) {
    _visible->set_source(_model.shooters());
    // A typed name or a changed setting is taken on the peer where it was
    // made before it is sent, so it is never sent back.
    using R = PeerRole;
    peer_table({
        {"_rpc_select_shooter", R::AnyPeer, true, &_model, "select_shooter"},
        {"_rpc_request_selected_shooter", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_set_selected_shooter", R::Simulator, false, _snapshot, "apply"},
        {"_rpc_add_shooter", R::ToSimulator, false},
        {"_rpc_apply_new_shooter", R::Simulator, true, &_model, "apply_new_shooter"},
        {"_rpc_set_shooter_name", R::AnyPeer, false, &_model, "set_shooter_name"},
        {"_rpc_finalize_shooter_name", R::AnyPeer, true, &_model, "finalize_shooter_name"},
        {"_rpc_set_shooter_field", R::AnyPeer, false, &_model, "set_shooter_field"},
        {"_rpc_delete_shooter", R::AnyPeer, true},
        {"_rpc_done", R::AnyPeer, true},
        // The simulator's answer to Done goes to the remotes only.
        {"_rpc_done_answer", R::Simulator, false},
    });
    // A signal handler cannot wait for a coroutine, so it is detached and finishes by itself a
    // frame later.
    connect(&_model, &ShootersModel::shooter_added, this, [this] { engine::detach(focus_new_shooter()); });
}

// False without a multiplayer peer as well, so a page running alone takes the simulator's path in
// _rpc_done and stores the roster itself.
bool ShootersPage::is_connected_remote() const {
    MultiplayerAPI* mp = multiplayer();
    return mp && mp->has_multiplayer_peer() && !mp->is_server();
}

QString ShootersPage::shooter_button_path(const QString& shooter_id) const {
    return get_path() + QLatin1Char('/') + QLatin1String(SHOOTER_LIST_PATH) + QLatin1Char('/') + shooter_id.trimmed();
}

void ShootersPage::alert(const QString& text) const {
    if (Main* m = main_of(this)) m->show_alert(text);
}

// ---- Opening ----

void ShootersPage::_ready() {
    // The local roster comes first, so the page has a list to show until the answer replaces the
    // model's state through take_whole.
    load_roster();
    // A remote shows the simulator's working list, not its copy from joining.
    _snapshot->ask("_rpc_request_selected_shooter");
}

void ShootersPage::load_roster() {
    Main* m = main_of(this);
    Shooters* roster = m ? m->Shooters.data() : nullptr;
    if (!roster) return;
    // Sorted in place: later readers of the roster see this order too.
    Records::sort_roster(roster->shooters);
    _model.load(roster->shooters);
}

// ---- Layout handlers ----

void ShootersPage::_on_shooter_button_up(const QString& shooter_id) {
    // An id that is not in this peer's list is dropped here and never sent.
    if (_model.shooters()->contains(shooter_id)) rpc(QStringLiteral("_rpc_select_shooter"), {shooter_id.trimmed()});
}

void ShootersPage::_on_add_button_up() { rpc(QStringLiteral("_rpc_add_shooter")); }

void ShootersPage::_on_delete_button_up() {
    // The id travels with the command, because another peer's selection may differ from the one
    // shown here.
    if (!_model.selected_id().isEmpty()) rpc(QStringLiteral("_rpc_delete_shooter"), {_model.selected_id()});
}

void ShootersPage::_on_done_button_up() { rpc(QStringLiteral("_rpc_done")); }

void ShootersPage::_on_name_text_edited(const QString& text, int caret) {
    // edit_name changes the local model first and returns false when nothing is selected or the
    // text is the same, so a field merely refreshed from the model sends nothing.
    if (_model.edit_name(text)) rpc(QStringLiteral("_rpc_set_shooter_name"), {_model.selected_id(), text, caret});
}

void ShootersPage::_on_name_focus_changed(bool focused) {
    _model.set_focus(focused);
    // Only a name left blank needs finalizing; any other text was already sent by
    // _on_name_text_edited as it was typed.
    if (!focused && _model.form_visible() && _model.form_name().trimmed().isEmpty())
        rpc(QStringLiteral("_rpc_finalize_shooter_name"), {_model.selected_id()});
}

void ShootersPage::_on_field_changed(const QString& field, const QVariant& value) {
    // The fitted value is what gets sent, not the control's raw one, so the other peers receive
    // what this model has taken.
    const QVariant v = _model.edit_field(field, value);
    if (v.isValid()) rpc(QStringLiteral("_rpc_set_shooter_field"), {_model.selected_id(), field, v});
}

void ShootersPage::_on_scroll_container_scroll_started() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = true;
}

void ShootersPage::_on_scroll_container_scroll_ended() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = false;
}

void ShootersPage::_on_shooter_button_added(QQuickItem* button) {
    // The button already has a visual parent; this enters it into the tree under that same item.
    // Without a parent there is no place for it, and it is left alone.
    if (button && button->parentItem()) tree_add_child(button->parentItem(), button);
}

// ---- Adding ----

void ShootersPage::_rpc_add_shooter() { rpc(QStringLiteral("_rpc_apply_new_shooter"), {_model.new_shooter()}); }

// One frame later the list shows the new shooter at its end and its name is ready to be typed over.
engine::Task<> ShootersPage::focus_new_shooter() {
    co_await next_frame();
    // max_vertical is read after the wait, when the new row can count towards it. The focus
    // request below goes out even if the scroll container is not found.
    if (auto* s = required<Scroll_Container>(QLatin1String(LIST_SCROLL_PATH))) s->set_scroll_vertical(s->max_vertical());
    emit _model.name_focus_requested();
}

// ---- Deleting ----

void ShootersPage::_rpc_delete_shooter(const QString& shooter_id) {
    // ask_delete notes the shooter in the model. When it refuses the id, no confirmation appears
    // on this peer.
    if (!_model.ask_delete(shooter_id)) return;
    // The question carries an action name but no shooter id: _on_confirm_action matches the
    // action, and delete_pending removes the shooter that ask_delete noted.
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QLatin1String(CONFIRM_TEXT)},
                           {QStringLiteral("action"), QLatin1String(DELETE_ACTION)},
                           {QStringLiteral("name"), QLatin1String(CONFIRM_NAME)}});
}

void ShootersPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String(DELETE_ACTION)) _model.delete_pending();
}

// ---- Done ----

void ShootersPage::_rpc_done() {
    if (_leaving) return;
    const bool remote = is_connected_remote();
    // Each peer tests its own list. On failure check_names has already selected the later of the
    // two entries, which is why selected_id() below names the shooter to rename.
    if (!_model.check_names()) {
        alert(QLatin1String(UNIQUE_TEXT));
        // Only the simulator's side answers. A remote that passed its own test is waiting and
        // follows this refusal; one that failed it is not waiting and ignores it.
        if (!remote) rpc(QStringLiteral("_rpc_done_answer"), {int(NAMES_NOT_UNIQUE), _model.selected_id(), QVariantList()});
        return;
    }
    if (remote) {
        _model.set_waiting_for_done(true);   // the simulator decides
        return;
    }
    const QVariantList roster = _model.roster();
    Main* m = main_of(this);
    Shooters* shooters = m ? m->Shooters.data() : nullptr;
    if (!shooters) return;
    const Globals* g = globals_of(this);
    bool saved = true;
    // set_shooters is called only where is_main() holds, and its result decides the outcome.
    // Elsewhere just the list in memory is replaced, and saved stays true.
    if (g && g->is_main()) saved = shooters->set_shooters(roster);
    else shooters->shooters = roster;
    // A roster that could not be written stays as edited for this run, and
    // Done still leads home: the page has no other way out.
    if (!saved) alert(QLatin1String(SAVE_FAILED_TEXT));
    // Set before the answer goes out, so that a second Done, from a double press or another peer,
    // cannot store the roster again.
    _leaving = true;
    rpc(QStringLiteral("_rpc_done_answer"), {int(saved ? SAVED : SAVE_FAILED), QString(), roster});
    go_home();
}

void ShootersPage::_rpc_done_answer(int outcome, const QString& shooter_id, const QVariantList& roster) {
    if (_leaving) return;
    // The flag is taken for every outcome, so one answer ends the wait. It also tells whether this
    // peer's own names had passed, and only then is a failure announced here.
    const bool waiting = _model.take_waiting_for_done();
    if (outcome == SAVED || outcome == SAVE_FAILED) {
        if (outcome == SAVE_FAILED && waiting) alert(QLatin1String(SAVE_FAILED_TEXT));
        // The simulator's roster, whatever this peer made of its own list.
        QVariantList checked;
        // Each record is checked and brought to roster form by itself: of three records, one whose
        // arrow count is a text is left out and the other two are kept.
        for (const QVariant& v : roster)
            if (const QVariantMap r = Records::from_peer(v); !r.isEmpty()) checked.append(Records::for_roster(r));
        if (Main* m = main_of(this); m && m->Shooters) m->Shooters->shooters = checked;
        go_home();
        return;
    }
    if (!waiting) return;   // this peer refused by itself and has said so
    if (outcome == NAMES_NOT_UNIQUE) {
        // Selects the shooter the simulator named, which may not be the one selected on this peer.
        _model.refuse_name(shooter_id);
        alert(QLatin1String(UNIQUE_TEXT));
    }
}

void ShootersPage::go_home() {
    // On a remote this is where _leaving is first set; on the simulator _rpc_done has set it
    // already.
    _leaving = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}
