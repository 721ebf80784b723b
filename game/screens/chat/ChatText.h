#pragma once

class Chat;

// Chat lines come from other players: a line is shown only when its text and its sender's name
// are well-formed UTF-8 without control characters and no longer than a sent line may be.
bool isValidUtf8(const char* text);
bool isShowableChat(const Chat* chat);
