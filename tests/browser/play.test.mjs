// A solo level played by real touches on a phone and a tablet, kept across reloads.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  PHONE, SHOTS, TABLET, bankWords, bySelector, closeDialogs, command, dump, launchBrowser, named, nodes,
  openGame, screen, spellAndConfirm, startServer, tiles, touch, waitForGame,
} from './support.mjs';

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => {
  await browser?.close();
  server?.stop();
});


for (const [device, options] of [['phone', PHONE], ['tablet', TABLET]]) {
  describe(`solo play on a ${device}`, () => {
    test('a level started, played and resumed by touch; mute kept', async () => {
      const context = await browser.newContext(options);
      let page = await openGame(context, server.url);
      let tree = await dump(page);
      const frame = [tree.width, tree.height];
      const buffer = await page.evaluate(() => [document.getElementById('canvas').width,
        document.getElementById('canvas').height]);
      const expected = [Math.floor(options.viewport.width * options.deviceScaleFactor),
        Math.floor(options.viewport.height * options.deviceScaleFactor)];
      assert.deepEqual(frame, expected, 'the frame is the screen in device pixels');
      assert.deepEqual(buffer, expected, 'one frame pixel is one canvas pixel');
      assert.equal(screen(tree), 'MainMenuScene');
      await page.screenshot({ path: path.join(SHOTS, `${device}-menu.png`) });

      await touch(page, bySelector(tree, 'onFreeSelected:'));
      await command(page, 'wait 1');
      await touch(page, bySelector(await dump(page), 'onStartSelected:'));
      await command(page, 'wait 2');
      assert.equal(screen(await dump(page)), 'GameScene', 'the touch on START opens the level');
      await closeDialogs(page);

      tree = await dump(page);
      const letters = tiles(tree).map((t) => t.letter);
      assert.equal(letters.length, 7);
      const word = bankWords(letters)[0];
      assert.ok(word, `the bank ${letters.join('')} has words`);
      await spellAndConfirm(page, word);
      tree = await dump(page);
      const score = named(tree, 'p1Score').text;
      assert.notEqual(score, '0', 'a confirmed word scores');
      await page.screenshot({ path: path.join(SHOTS, `${device}-play.png`) });

      // Within a second of the save the page can go: a reload resumes the same level.
      await page.waitForTimeout(1000);
      await page.reload();
      await waitForGame(page);
      await touch(page, bySelector(await dump(page), 'onFreeSelected:'));
      await command(page, 'wait 1');
      const resume = bySelector(await dump(page), 'onResumeSelected:');
      assert.ok(resume, 'the menu offers the saved game');
      await touch(page, resume);
      await command(page, 'wait 2');
      await closeDialogs(page);
      // The menu's RESUME is the choice: the play screen does not ask again.
      tree = await dump(page);
      assert.equal(screen(tree), 'GameScene');
      assert.equal(named(tree, 'p1Score').text, score, 'the score is kept');
      assert.equal(named(tree, 'word1').text, word, 'the word found is kept');
      assert.deepEqual(tiles(tree).map((t) => t.letter).sort(), [...letters].sort(), 'the bank is kept');

      // Back to the menu, mute, reload: still muted.
      await command(page, 'key back');
      await command(page, 'wait 2');
      for (let i = 0; i < 3 && screen(await dump(page)) !== 'MainMenuScene'; i++) {
        await command(page, 'key back');
        await command(page, 'wait 2');
      }
      tree = await dump(page);
      assert.equal(screen(tree), 'MainMenuScene');
      const mute = named(tree, 'muteButton');
      const soundOn = nodes(mute).some((n) => n.image === 'mute.png');
      await touch(page, mute);
      await command(page, 'wait 0.5');
      await page.waitForTimeout(1000);
      await page.reload();
      await waitForGame(page);
      const muted = nodes(named(await dump(page), 'muteButton')).some((n) => n.image === 'mute_on.png');
      assert.equal(muted, soundOn, 'the sound setting is kept across a reload');
      await context.close();
    });
  });
}
