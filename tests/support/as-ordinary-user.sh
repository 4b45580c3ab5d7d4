#!/bin/sh
# Runs a command as the program's users run it: as an ordinary user, for whom the web engine keeps its
# sandbox. Root runs it in a user namespace of its own, as an ordinary user there: the files, displays
# and buses it reaches outside are still root's, and the buses the command starts are its own.
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --map-user=1000 --map-group=1000 -- "$@"
fi
exec "$@"
