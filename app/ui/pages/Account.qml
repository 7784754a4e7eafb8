import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// One panel at a time in the middle card, each headed by what it is for;
// the status line at the card's foot; Skip stays in the corner.
AccountPage {
    id: page
    // Not "Account": that is the account service beside the pages.
    objectName: "AccountPage"
    width: 1920
    height: 1080

    // Two buttons side by side across a panel.
    readonly property real half_width: (Theme.account_form_width - Theme.spacing) / 2

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.background_top }
            GradientStop { position: 1.0; color: Theme.background_bottom }
        }
    }

    Label {
        objectName: "Title"
        x: Theme.margin
        y: 36
        text: "Account"
        color: Theme.text
        font.pixelSize: Theme.font_heading
        font.bold: true
    }

    C.Card {
        id: card
        anchors.centerIn: parent
        width: Theme.account_form_width + 2 * Theme.margin
        height: Theme.account_card_height
    }

    Label {
        objectName: "Status"
        anchors.horizontalCenter: card.horizontalCenter
        anchors.bottom: card.bottom
        anchors.bottomMargin: Theme.margin
        width: Theme.account_form_width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: page.model.status_text
        color: Theme.text_soft
        font.pixelSize: Theme.font_label
    }

    component Heading: Label {
        width: Theme.account_form_width
        wrapMode: Text.WordWrap
        color: Theme.text
        font.pixelSize: Theme.font_body
        font.bold: true
    }

    component Note: Label {
        width: Theme.account_form_width
        wrapMode: Text.WordWrap
        color: Theme.text_soft
        font.pixelSize: Theme.font_label
    }

    Item {
        objectName: "Empty"
        anchors.fill: card
    }

    C.WifiSetup {
        objectName: "WifiSetup"
        visible: false
        x: card.x + Theme.margin
        y: card.y + Theme.margin
    }

    Column {
        objectName: "SignIn"
        visible: false
        x: card.x + Theme.margin
        y: card.y + Theme.margin
        spacing: Theme.spacing
        Heading { text: page.model.cloud_ready ? "Sign in to the cloud account" : "Cloud account" }
        Note {
            visible: !page.model.cloud_ready
            text: "The cloud account is not set up on this simulator. Tap Skip to go on without one."
        }
        C.MirroredEmailLine { page: page; key: "sign_in_email"; visible: page.model.cloud_ready }
        C.TextLine {
            id: signInPassword
            visible: page.model.cloud_ready
            placeholderText: "Password"
            echoMode: TextInput.Password
        }
        C.PageButton {
            visible: page.model.cloud_ready
            width: Theme.account_form_width
            text: "Sign in"
            primary: true
            disabled: page.model.pending
            onButton_up: page._on_sign_in_button_up(signInPassword.text)
        }
        Row {
            visible: page.model.cloud_ready
            spacing: Theme.spacing
            C.PageButton {
                width: page.half_width
                text: "Create account"
                onButton_up: page._on_show_create_button_up()
            }
            C.PageButton {
                width: page.half_width
                text: "Reset password"
                onButton_up: page._on_show_reset_button_up()
            }
        }
    }

    Column {
        objectName: "CreateAccount"
        visible: false
        x: card.x + Theme.margin
        y: card.y + Theme.margin
        spacing: Theme.spacing
        Heading { text: "Create an account" }
        C.MirroredEmailLine { page: page; key: "create_email" }
        C.TextLine {
            id: createPassword
            placeholderText: "Password"
            echoMode: TextInput.Password
        }
        C.TextLine {
            id: createPassword2
            objectName: "Password2"
            placeholderText: "Repeat the password"
            echoMode: TextInput.Password
        }
        Row {
            spacing: Theme.spacing
            C.PageButton {
                width: page.half_width
                text: "Create account"
                primary: true
                disabled: page.model.pending
                onButton_up: page._on_create_button_up(createPassword.text, createPassword2.text)
            }
            C.PageButton {
                width: page.half_width
                text: "Back"
                onButton_up: page._on_back_button_up()
            }
        }
    }

    Column {
        objectName: "VerifyAccount"
        visible: false
        x: card.x + Theme.margin
        y: card.y + Theme.margin
        spacing: Theme.spacing
        Heading { text: "Account created" }
        Note { text: "Please confirm your e-mail address with the link in the message we sent." }
        C.PageButton {
            width: Theme.account_form_width
            text: "Continue"
            primary: true
            onButton_up: page._on_continue_button_up()
        }
    }

    Column {
        objectName: "ResetPassword"
        visible: false
        x: card.x + Theme.margin
        y: card.y + Theme.margin
        spacing: Theme.spacing
        Heading { text: "Reset the password" }
        Note { text: "We send a link to choose a new password to this address." }
        C.MirroredEmailLine { page: page; key: "reset_email" }
        Row {
            spacing: Theme.spacing
            C.PageButton {
                width: page.half_width
                text: "Reset password"
                primary: true
                disabled: page.model.pending
                onButton_up: page._on_reset_button_up()
            }
            C.PageButton {
                width: page.half_width
                text: "Back"
                onButton_up: page._on_back_button_up()
            }
        }
    }

    Column {
        objectName: "VerifyReset"
        visible: false
        x: card.x + Theme.margin
        y: card.y + Theme.margin
        spacing: Theme.spacing
        Heading { text: "Check your e-mail" }
        Note { text: "Follow the link in the e-mail to choose a new password, then sign in." }
        C.PageButton {
            width: Theme.account_form_width
            text: "Continue"
            primary: true
            onButton_up: page._on_continue_button_up()
        }
    }

    Column {
        objectName: "SignedIn"
        visible: false
        x: card.x + Theme.margin
        y: card.y + Theme.margin
        spacing: Theme.spacing
        Heading { text: "Signed in" }
        Label {
            objectName: "Email"
            width: Theme.account_form_width
            elide: Text.ElideMiddle
            text: page.model.email
            color: Theme.accent
            font.pixelSize: Theme.font_body
        }
        C.PageButton {
            width: Theme.account_form_width
            text: "Sign out"
            danger: true
            onButton_up: page._on_sign_out_button_up()
        }
    }

    C.PageButton {
        objectName: "Skip"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.margin
        text: page.model.panel === "SignedIn" ? "Continue" : "Skip"
        primary: page.model.panel === "SignIn" && !page.model.cloud_ready
        onButton_up: page._on_skip_button_up()
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
        use_name: true
    }
}
