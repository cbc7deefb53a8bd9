// The page's side of the game, run before main: the save folder on IndexedDB, and the calls the game
// makes into the page (index.html shows what they report).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('precinct-saves');
  function load() {
    FS.syncfs(true, function (error) {
      if (error) {
        // Without the stored copy the game starts afresh; writing that back would replace the
        // player's real save, so nothing is written to IndexedDB in this session.
        Module.precinctSavesOff = true;
        Module.precinctNotice('Your saved progress could not be read (' + error + '); this session will not be saved.');
      }
      removeRunDependency('precinct-saves');
    });
  }
  // One tab at a time: two would each copy their own save over the other's. The lock is held for as
  // long as the page lives.
  if (!navigator.locks || !navigator.locks.request) return load();
  navigator.locks.request('precinct-save', { ifAvailable: true }, function (lock) {
    if (!lock) {
      Module.precinctSavesOff = true;
      Module.precinctFatal('Precinct is already open in another tab or window of this browser. Play on there, ' +
                           'or close it and reload this page.');
      return undefined;
    }
    load();
    return new Promise(function () {});
  });
});

(function () {
  var syncing = false;
  var again = false;
  Module.precinctSyncCount = 0;
  // Copies the save folder to IndexedDB; a request while one runs is done right after it.
  Module.precinctSyncSaves = function () {
    if (Module.precinctSavesOff || typeof FS === 'undefined' || !FS.syncfs) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('precinct: saving to IndexedDB failed: ' + error);
      else Module.precinctSyncCount++;
      if (again) { again = false; Module.precinctSyncSaves(); }
    });
  };
  // True when no copy is running or waiting (for tests).
  Module.precinctSyncIdle = function () { return !syncing && !again; };
  // A phone hides the tab before it closes it: save then, and again when the page goes away.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.precinctSyncSaves();
  });
  window.addEventListener('pagehide', function () { Module.precinctSyncSaves(); });
})();
