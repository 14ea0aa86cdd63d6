#pragma once
// The click every menu and panel button makes: the catalogue's GenericButtonClick on the sound
// service's effects channel.
void PlayButtonClick();
