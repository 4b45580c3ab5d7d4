#!/bin/sh
# Runs a command as the program's users run it: as an ordinary user, for whom the web engine keeps its
# sandbox. Root runs it in a user namespace of its own, as the unprivileged user every system knows
# (nobody: the buses the command starts look their user up). The files, displays and buses it reaches
# outside are still root's, and the buses it starts are its own.
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --map-user=nobody --map-group=nogroup -- "$@"
fi
exec "$@"
