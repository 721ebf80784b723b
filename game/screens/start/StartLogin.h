#pragma once

class Account;
class ServerInfo;

// The ways the start-up popups sign in: each starts on a fresh socket connected to the server
// with the connecting overlay and sends its request with the overlay. The welcome popup handles
// the replies.
namespace StartLogin {

// Logs in with a user name and password; false (a box shown) without a server.
bool login(ServerInfo* server, const char* username, const char* password);
// Registers a new account; false (a box shown) without a server.
bool registerAccount(ServerInfo* server, bool facebook);
// Logs in with a saved account on its own server; false (a box shown) when that server has left
// the list.
bool loginWithAccount(Account* account);
// A saved account as the lists and "start" use it: one with a Facebook id only selects its server
// (false; the sign-in is the platform's), any other logs in as loginWithAccount does.
bool loginWithSavedAccount(Account* account);
// The game login after a channel-platform login, on the selected server; the
// request carries the platform's user id and token.
bool channelLogin();
// The server a login goes to when none was chosen: the current account's server, else the
// recommended one; null when the server list is empty or the account's server has left it.
ServerInfo* defaultServer();
// The box that says no game server is known.
void showNoServerBox();

}  // namespace StartLogin
