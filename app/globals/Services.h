#pragma once
// The services of an instance, each a child node of the root that made it.
// The root registers them with its Globals as it enters the tree; a service
// reaches its siblings through services_of(), never through the root.
#include <QPointer>

class Constants;
class Helpers;
class Network;
class Account;
class Database;
class Files;
class Settings;
class Flags;
class Modules;
class Shooters;
class Calibration;
class QQuickItem;
class SceneTree;

struct Services {
    QPointer<::Constants> Constants;
    QPointer<::Helpers> Helpers;
    QPointer<::Network> Network;
    QPointer<::Account> Account;
    QPointer<::Database> Database;
    QPointer<::Files> Files;
    QPointer<::Settings> Settings;
    QPointer<::Flags> Flags;
    QPointer<::Modules> Modules;
    QPointer<::Shooters> Shooters;
    QPointer<::Calibration> Calibration;
};

// The services as seen from a node or a tree of this instance; null outside
// a tree or while no root holds them.
Services* services_of(const SceneTree* tree);
Services* services_of(const QQuickItem* item);
