list(APPEND VELMORA_FRAMEWORK_SOURCES
  Dialogues/Dialogue.cpp
  Dialogues/PlayerConversant.cpp
  Dialogues/AIConversant.cpp
  Dialogues/DialogueUI.cpp
)
