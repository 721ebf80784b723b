#pragma once

// The chat screens other areas reach by name: the HUD's chat line "BrennmarChatSprite" (a piece made in
// the caller's place, showing the player's latest lines), "BrennmarChatPanel" (value the language channel id,
// object the CCArray of chat lines), "ChatOptionLayer" (0, the Chat whose sender it acts on) and
// "SelectLanguageLayer" (0, null).
void registerChatScreens();
