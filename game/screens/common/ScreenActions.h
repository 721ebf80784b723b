#pragma once

class CCObject;
class MIProtocol;

// What screens do after a tap or a reply: tell, ask, send and refresh.
namespace ScreenActions {

// A toast of the string table's text of the key.
void toast(const char* key);
// Sent through the facade with the connecting overlay; without a facade the request is dropped.
void send(MIProtocol* request);
// A two-button box (OK and cancel) of the key's text; the answer comes back with the tag.
void confirm(const char* key, int tag, CCObject* data = nullptr);
// A one-button box saying that a request failed: a query whose reply opens a screen must not
// leave the tap looking ignored when it fails.
void requestFailed();
// The current main layer's refresh, which reaches every open popup.
void refreshAll();

}  // namespace ScreenActions
