# Stands in for the speech-dispatcher client when the tests run the screen reader: importing it
# fails, so the reader runs without a voice and writes what it would say to its debug log.
raise ImportError("speech is off while the tests listen to the screen reader's log")
