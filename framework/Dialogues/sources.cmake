list(APPEND VELMORA_FRAMEWORK_SOURCES
  Dialogues/Dialogue.cpp
  Dialogues/PlayerConversant.cpp
  Dialogues/AIConverstant.cpp
  Dialogues/DialogueUI.cpp
)
