#pragma once

class Chat;

// Chat lines come from other players: a line whose text or sender's name is not well-formed UTF-8
// cannot be drawn and is left out; any other line, with emoji or as long as it comes, is shown.
bool isValidUtf8(const char* text);
bool isShowableChat(const Chat* chat);
